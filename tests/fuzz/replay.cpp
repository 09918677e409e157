// SPDX-License-Identifier: MIT
// Runs a fuzz target over every file of the folders (or the files) it is given.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

// Defined by the fuzz target linked with this main. The targets abort on a broken rule, which ends
// the replay at that input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

int run_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // The parentheses around the first iterator keep this from being read as a function
    // declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
    return 1;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 0;
    for (int n = 1; n < argc; ++n) {
        std::filesystem::path place(argv[n]);
        if (std::filesystem::is_directory(place)) {
            for (const auto& entry : std::filesystem::directory_iterator(place))
                if (entry.is_regular_file()) runs += run_file(entry.path());
        } else {
            runs += run_file(place);
        }
    }
    std::printf("%d inputs replayed\n", runs);
    // A run with no input at all fails, so an empty folder cannot pass as success.
    return runs > 0 ? 0 : 1;
}
