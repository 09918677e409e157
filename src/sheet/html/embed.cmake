# Writes OUTPUT, a C++ source that holds the text of INPUT as sheet::NAME, a string_view. The
# text may not hold FORBID (the tag that would end it early in a page), in any case.
#   cmake -DINPUT=page.js -DOUTPUT=page_js.cpp -DNAME=PAGE_SCRIPT -DFORBID=</script -P embed.cmake
cmake_minimum_required(VERSION 3.25)
file(READ ${INPUT} text)
string(TOLOWER "${text}" lowered)
string(TOLOWER "${FORBID}" forbidden)
string(FIND "${lowered}" "${forbidden}" at)
if(NOT at EQUAL -1)
  message(FATAL_ERROR "${INPUT} holds ${FORBID}, which would end it early in the page")
endif()
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "(..)" "0x\\1," bytes "${hex}")
# Lines of a readable length.
string(REGEX REPLACE "((0x..,){16})" "\\1\n" bytes "${bytes}")
get_filename_component(name ${INPUT} NAME)
file(WRITE ${OUTPUT}.new
  "// Made at build time from src/sheet/html/${name}: edit that file instead.\n"
  "#include \"sheet/out/html_assets.hpp\"\n\n"
  "namespace sheet {\nnamespace {\nconstexpr unsigned char BYTES[] = {\n${bytes}0};\n}\n\n"
  "const std::string_view ${NAME}{reinterpret_cast<const char*>(BYTES), sizeof BYTES - 1};\n\n} // namespace sheet\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
