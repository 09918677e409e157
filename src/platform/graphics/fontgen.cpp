// SPDX-License-Identifier: MIT
// Build step: turns Hershey .jhf files into the C++ source of the compiled-in font outlines.
// Usage: vorlantic_fontgen OUTPUT.cpp NAME=FILE.jhf...; each NAME becomes NAME_outline.
#include "platform/graphics/jhf.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Codes 32 to 127, one glyph each, in file order.
constexpr std::size_t GLYPHS = 96;
constexpr int PEN_UP = -128;

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The capitals' top and the baseline, taken from the letter H.
std::pair<int, int> cap_lines(const platform::JhfGlyph& h) {
    int top = 0;
    int bottom = 0;
    bool any = false;
    for (const auto& stroke : h.strokes)
        for (auto [x, y] : stroke) {
            top = any ? std::min(top, y) : y;
            bottom = any ? std::max(bottom, y) : y;
            any = true;
        }
    if (!any) throw std::runtime_error("the letter H has no strokes");
    return {top, bottom};
}

void emit_font(std::ostream& out, const std::string& name, const std::string& path) {
    std::vector<platform::JhfGlyph> glyphs = platform::parse_jhf(read_all(path));
    if (glyphs.size() != GLYPHS)
        throw std::runtime_error(path + ": " + std::to_string(glyphs.size()) +
                                 " glyphs, expected 96");
    std::vector<int> points;
    std::ostringstream table;
    for (const platform::JhfGlyph& glyph : glyphs) {
        std::size_t first = points.size() / 2;
        for (std::size_t s = 0; s < glyph.strokes.size(); ++s) {
            if (s > 0) {
                points.push_back(PEN_UP);
                points.push_back(PEN_UP);
            }
            for (auto [x, y] : glyph.strokes[s]) {
                points.push_back(x);
                points.push_back(y);
            }
        }
        std::size_t count = points.size() / 2 - first;
        table << "    {" << glyph.left << ", " << glyph.right << ", " << first << ", " << count
              << "},\n";
    }
    if (points.size() / 2 > 65535) throw std::runtime_error(path + ": too many points");
    auto [cap_top, baseline] = cap_lines(glyphs['H' - 32]);

    out << "\nconst signed char " << name << "_points[] = {";
    for (std::size_t i = 0; i < points.size(); ++i)
        out << (i % 16 == 0 ? "\n    " : " ") << points[i] << ",";
    out << "\n};\n\n";
    out << "// left margin, right margin, first point, points\n";
    out << "const GlyphEntry " << name << "_glyphs[] = {\n" << table.str() << "};\n\n";
    out << "} // namespace\n\n";
    out << "const FontOutline " << name << "_outline = {" << name << "_glyphs, " << GLYPHS << ", "
        << name << "_points, " << points.size() / 2 << ", " << cap_top << ", " << baseline
        << "};\n\n";
    out << "namespace {\n";
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::cerr << "usage: " << argv[0] << " OUTPUT.cpp NAME=FILE.jhf...\n";
        return 2;
    }
    try {
        std::ostringstream out;
        out << "// Generated at build time from the Hershey fonts (see NOTICE); do not edit.\n";
        out << "#include \"platform/graphics/font.hpp\"\n\nnamespace platform {\nnamespace {\n";
        for (int i = 2; i < argc; ++i) {
            std::string arg = argv[i];
            std::size_t eq = arg.find('=');
            if (eq == std::string::npos) throw std::runtime_error("expected NAME=FILE: " + arg);
            emit_font(out, arg.substr(0, eq), arg.substr(eq + 1));
        }
        out << "} // namespace\n} // namespace platform\n";
        std::string temp = std::string(argv[1]) + ".tmp";
        {
            std::ofstream file(temp, std::ios::binary | std::ios::trunc);
            file << out.str();
            if (!file) throw std::runtime_error("cannot write " + temp);
        }
        if (std::rename(temp.c_str(), argv[1]) != 0)
            throw std::runtime_error(std::string("cannot write ") + argv[1]);
    } catch (const std::exception& error) {
        std::cerr << argv[0] << ": " << error.what() << "\n";
        return 1;
    }
    return 0;
}
