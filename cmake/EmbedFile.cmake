# Writes a C++ source that returns the bytes of a data file, so the file is kept
# in the tree as what it is and built into the program unchanged. Run as a script:
#   cmake -DINPUT=<file> -DOUTPUT=<source> -DHEADER=<include> -DNAMESPACE=<ns>
#         -DFUNCTION=<name> -P EmbedFile.cmake
# The source defines `std::string_view FUNCTION()` in NAMESPACE. Bytes are written
# as numbers, which every compiler takes whatever the file holds.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR size "${digits} / 2")
# Sixteen bytes a line.
set(bytes "")
foreach(at RANGE 0 ${digits} 32)
  string(SUBSTRING "${hex}" ${at} 32 line)
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "'\\\\x\\1', " line "${line}")
  if(NOT line STREQUAL "")
    string(APPEND bytes "    ${line}\n")
  endif()
endforeach()
get_filename_component(name "${INPUT}" NAME)
file(WRITE "${OUTPUT}"
  "// Generated at build time from ${name} (cmake/EmbedFile.cmake): do not edit.\n"
  "#include \"${HEADER}\"\n\n"
  "namespace ${NAMESPACE} {\n\n"
  "namespace {\n"
  "constexpr char kBytes[${size} + 1] = {\n${bytes}    '\\0'};\n"
  "}  // namespace\n\n"
  "std::string_view ${FUNCTION}() {\n"
  "  return {kBytes, ${size}};\n"
  "}\n\n"
  "}  // namespace ${NAMESPACE}\n")
