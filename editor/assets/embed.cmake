# Turns one file into a C++ source defining its bytes as an array, with its size beside it.
# Called as: cmake -DINPUT=<file> -DOUTPUT=<source> -DSYMBOL=<identifier> -P embed.cmake
file(READ "${INPUT}" hex HEX)
file(SIZE "${INPUT}" size)
# Sixteen bytes a line, then each byte as 0xNN.
string(REGEX REPLACE "(................................)" "\\1\n" hex "${hex}")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated from ${name}; do not edit.\n"
  "#include <cstddef>\n#include <cstdint>\n\n"
  "namespace assets::embedded {\n"
  "extern const std::uint8_t ${SYMBOL}[] = {\n${bytes}\n};\n"
  "extern const std::size_t ${SYMBOL}_size = ${size};\n"
  "}  // namespace assets::embedded\n")
