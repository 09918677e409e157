// SPDX-License-Identifier: MIT
#include "sheet_run.hpp"

#include "dialogue.hpp"
#include "sheet/draw/style.hpp"

#include <cmath>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace sheet_e2e {
namespace {

namespace fs = std::filesystem;

double distance(Pixels::Rgb a, sheet::style::Colour b) {
    return std::sqrt((a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) +
                     (a.b - b.b) * (a.b - b.b));
}

} // namespace

std::string sheet_program() {
    return VORLANTIC_SHEET_PROGRAM;
}

Ran run(const std::vector<std::string>& argv, const fs::path& dir, const Env& env) {
    std::map<std::string, std::string> vars = {{"PATH", "/usr/local/bin:/usr/bin:/bin"},
                                               {"HOME", dir.string()},
                                               {"LANG", "C.UTF-8"},
                                               {"LC_ALL", "C.UTF-8"},
                                               {"PAPERSIZE", "a4"},
                                               {"CUPS_SERVER", "127.0.0.1:9"}};
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS", "LSAN_OPTIONS"})
        if (const char* value = std::getenv(name)) vars[name] = value;
    for (const auto& [name, value] : env) {
        if (value)
            vars[name] = *value;
        else
            vars.erase(name);
    }
    std::vector<std::string> flat;
    for (const auto& [name, value] : vars)
        flat.push_back(name + "=" + value);
    std::vector<char*> envp;
    for (std::string& entry : flat)
        envp.push_back(entry.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = argv;
    std::vector<char*> argp;
    for (std::string& arg : args)
        argp.push_back(arg.data());
    argp.push_back(nullptr);

    std::string out_name = (fs::temp_directory_path() / "sheet-e2e-out-XXXXXX").string();
    std::string err_name = (fs::temp_directory_path() / "sheet-e2e-err-XXXXXX").string();
    int out = mkstemp(out_name.data());
    int err = mkstemp(err_name.data());
    Ran ran;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(out, STDOUT_FILENO);
        dup2(err, STDERR_FILENO);
        int null = open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execve(argp[0], argp.data(), envp.data());
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ran.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    close(out);
    close(err);
    ran.out = e2e::file_bytes(out_name);
    ran.err = e2e::file_bytes(err_name);
    unlink(out_name.c_str());
    unlink(err_name.c_str());
    return ran;
}

bool build_disk_levels(const fs::path& dir, int size, int levels) {
    e2e::Terminal term(dir);
    if (!e2e::wait_menu(term)) return false;
    term.send(std::to_string(size) + "56");
    if (!term.wait_for_text("How many levels to this dungeon-")) return false;
    term.send(std::to_string(levels) + std::string(e2e::ENTER));
    return e2e::finish_levels(term, levels, "7") && term.exit_code() == 1;
}

bool build_printed_level(const fs::path& dir) {
    e2e::Options options(dir);
    options.env = {{"CUPS_SERVERROOT", dir.string()}, {"HOME", dir.string()}};
    e2e::Terminal term(options);
    if (!e2e::wait_menu(term)) return false;
    term.send("146");
    if (!term.wait_for_text("How many levels to this dungeon-")) return false;
    term.send("1" + std::string(e2e::ENTER));
    return e2e::finish_levels(term, 1, "7") && term.exit_code() == 1;
}

MapText read_map_text(const std::string& bytes) {
    std::vector<std::string> lines;
    std::istringstream in(bytes);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    MapText map;
    std::size_t cut = 0;
    while (cut < lines.size() && lines[cut].find("CUT HERE") == std::string::npos)
        ++cut;
    map.rows = static_cast<int>(cut / 8);
    map.blocks.assign(static_cast<std::size_t>(map.rows), std::vector<std::string>(18));
    for (int r = 0; r < map.rows; ++r)
        for (int c = 0; c < 18; ++c)
            for (int a = 0; a < 8; ++a) {
                std::size_t line = (c < 9 ? 0 : cut + 1) + static_cast<std::size_t>(8 * r + a);
                map.blocks[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] +=
                    lines[line].substr(static_cast<std::size_t>(8 * (c % 9)), 8);
            }
    return map;
}

Pixels::Pixels(cairo_surface_t* surface) : surface_(surface) {
    if (surface_ == nullptr || cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) return;
    cairo_surface_flush(surface_);
    width_ = cairo_image_surface_get_width(surface_);
    height_ = cairo_image_surface_get_height(surface_);
}

Pixels Pixels::from_file(const fs::path& path) {
    return Pixels(cairo_image_surface_create_from_png(path.c_str()));
}

Pixels Pixels::from_bytes(const std::string& png) {
    struct Reader {
        const std::string* bytes;
        std::size_t at;
    } reader{&png, 0};
    auto read = [](void* closure, unsigned char* data, unsigned int length) {
        auto* r = static_cast<Reader*>(closure);
        if (r->at + length > r->bytes->size()) return CAIRO_STATUS_READ_ERROR;
        std::copy_n(r->bytes->data() + r->at, length, data);
        r->at += length;
        return CAIRO_STATUS_SUCCESS;
    };
    return Pixels(cairo_image_surface_create_from_png_stream(read, &reader));
}

Pixels::~Pixels() {
    if (surface_ != nullptr) cairo_surface_destroy(surface_);
}

Pixels::Pixels(Pixels&& other) noexcept
    : surface_(other.surface_), width_(other.width_), height_(other.height_) {
    other.surface_ = nullptr;
}

Pixels& Pixels::operator=(Pixels&& other) noexcept {
    std::swap(surface_, other.surface_);
    std::swap(width_, other.width_);
    std::swap(height_, other.height_);
    return *this;
}

Pixels::Rgb Pixels::at(int x, int y) const {
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::uint32_t word;
    std::copy_n(data + static_cast<std::ptrdiff_t>(y) * stride + 4 * x, 4,
                reinterpret_cast<unsigned char*>(&word));
    return {((word >> 16) & 0xff) / 255.0, ((word >> 8) & 0xff) / 255.0, (word & 0xff) / 255.0};
}

Shade shade_of(Pixels::Rgb rgb) {
    namespace style = sheet::style;
    // Tight around the colours that stop a walker; anything between two colours (an edge) is
    // none of them.
    if (distance(rgb, style::INK) < 0.12) return Shade::ink;
    if (distance(rgb, style::ROCK) < 0.08) return Shade::rock;
    if (distance(rgb, style::WATER) < 0.12 || distance(rgb, style::WAVES) < 0.08)
        return Shade::water;
    if (distance(rgb, style::FLOOR) < 0.06 || distance(rgb, style::GRID) < 0.06)
        return Shade::floor;
    return Shade::other;
}

const char* shade_name(Shade shade) {
    switch (shade) {
    case Shade::ink:
        return "ink";
    case Shade::rock:
        return "rock";
    case Shade::water:
        return "water";
    case Shade::floor:
        return "floor";
    case Shade::other:
        break;
    }
    return "other";
}

std::string pdf_text(const fs::path& pdf, int page) {
    std::vector<std::string> args = {"/usr/bin/pdftotext"};
    if (page > 0) {
        args.insert(args.end(), {"-f", std::to_string(page), "-l", std::to_string(page)});
    }
    args.insert(args.end(), {pdf.string(), "-"});
    return run(args, pdf.parent_path()).out;
}

std::string pdf_info(const fs::path& pdf, const std::string& field, int last) {
    std::vector<std::string> args = {"/usr/bin/pdfinfo"};
    if (last > 0) args.insert(args.end(), {"-f", "1", "-l", std::to_string(last)});
    args.push_back(pdf.string());
    std::istringstream lines(run(args, pdf.parent_path()).out);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(field + ":", 0) != 0) continue;
        std::string value = line.substr(field.size() + 1);
        value.erase(0, value.find_first_not_of(' '));
        return value;
    }
    return "";
}

} // namespace sheet_e2e
