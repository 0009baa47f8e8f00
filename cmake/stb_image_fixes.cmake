# Debian's stb_image.h (libstb-dev) with the fixes the picture reader needs,
# written into the build tree: hostile JPEGs make the header as packaged
# read and write outside its tables (found by tests/fuzz/picture_fuzzer).
# Each fix replaces lines as Debian ships them; a header where they are not
# found (a new Debian release) stops the configure, to be looked at again.
#   glimmerax_fixed_stb_image(SOURCE_DIR OUTPUT_DIR)

macro(glimmerax_stb_fix Before After)
  string(FIND "${StbText}" "${Before}" Found)
  if(Found EQUAL -1)
    message(FATAL_ERROR "stb_image.h: lines the picture reader's fixes replace are not there:\n${Before}")
  endif()
  string(REPLACE "${Before}" "${After}" StbText "${StbText}")
endmacro()

function(glimmerax_fixed_stb_image SOURCE_DIR OUTPUT_DIR)
  file(READ ${SOURCE_DIR}/stb_image.h StbText)
  # A Huffman table of more than 256 codes overruns its arrays.
  glimmerax_stb_fix([=[
            L -= 17;
            if (tc == 0) {]=] [=[
            if (n > 256) return stbi__err("bad DHT header","Corrupt JPEG");
            L -= 17;
            if (tc == 0) {]=])
  # A scan that uses a table never defined walks past maxcode ...
  glimmerax_stb_fix([=[   for (k=FAST_BITS+1 ; ; ++k)]=] [=[   for (k=FAST_BITS+1 ; k < 17; ++k)]=])
  # ... and indexes its symbols with what an empty table holds.
  glimmerax_stb_fix([=[
   c = ((j->code_buffer >> (32 - k)) & stbi__bmask[k]) + h->delta[k];]=] [=[
   c = ((j->code_buffer >> (32 - k)) & stbi__bmask[k]) + h->delta[k];
   if (c < 0 || c >= 256) return -1;]=])
  # A bad code takes more bits than the buffer holds: no shift past 31.
  glimmerax_stb_fix([=[
      j->code_buffer |= b << (24 - j->code_bits);]=] [=[
      if (j->code_bits < 0) j->code_bits = 0;
      j->code_buffer |= b << (24 - j->code_bits);]=])
  file(WRITE ${OUTPUT_DIR}/stb_image.h.new "${StbText}")
  file(COPY_FILE ${OUTPUT_DIR}/stb_image.h.new ${OUTPUT_DIR}/stb_image.h ONLY_IF_DIFFERENT)
  file(REMOVE ${OUTPUT_DIR}/stb_image.h.new)
endfunction()
