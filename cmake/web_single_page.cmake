# Writes the page with the program's scripts inside it: one file that runs
# from a file:// address, where a browser fetches no module and no data.
# Both builds' scripts go where the page keeps its program's, each under
# the name the page's module choice gives it; the page runs the one it picks.
#   cmake -DPAGE=index.html -DSCRIPT=glimmerax.js -DPORTABLE_SCRIPT=portable/glimmerax.js
#     -DOUTPUT=page.html -P web_single_page.cmake
file(READ ${PAGE} Page)
set(Inside "")
foreach(Pair "glimmerax.js|${SCRIPT}" "portable/glimmerax.js|${PORTABLE_SCRIPT}")
  string(REPLACE "|" ";" Pair "${Pair}")
  list(GET Pair 0 Url)
  list(GET Pair 1 File)
  file(READ ${File} Script)
  # Inside a script element only "</script" would end it early.
  string(REPLACE "</script" "<\\/script" Script "${Script}")
  string(APPEND Inside "<script data-url=\"${Url}\">\n${Script}\n</script>")
endforeach()
set(Tag "<script src=\"glimmerax.js\" async></script>")
string(FIND "${Page}" "${Tag}" Where)
if(Where EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${Tag}")
endif()
string(REPLACE "${Tag}" "${Inside}" Page "${Page}")
file(WRITE ${OUTPUT} "${Page}")
