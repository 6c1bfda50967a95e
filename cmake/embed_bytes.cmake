# Writes the bytes of INPUT as a C++ array NAME (with NAME_size) into OUTPUT:
#   cmake -DINPUT=file -DOUTPUT=file.cpp -DNAME=name -P embed_bytes.cmake
file(READ ${INPUT} bytes HEX)
string(LENGTH "${bytes}" digits)
math(EXPR size "${digits} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${bytes}")
file(WRITE ${OUTPUT} "// Made from ${INPUT} at build time.\n#include <cstddef>\n"
  "extern const unsigned char ${NAME}[] = {${bytes}};\nextern const std::size_t ${NAME}_size = ${size};\n")
