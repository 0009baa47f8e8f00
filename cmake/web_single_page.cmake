# Writes the page with the program's scripts inside it: one file that runs
# from a file:// address, where a browser fetches no module and no data.
# Both builds go in as inert text under the names the page's module choice
# returns; the page runs the one it picks.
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
  string(APPEND Inside "<script type=\"text/x-glimmerax-module\" data-url=\"${Url}\">\n${Script}\n</script>\n")
endforeach()
set(Mark "<!-- The one-file page's scripts go here. -->")
string(FIND "${Page}" "${Mark}" Where)
if(Where EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${Mark}")
endif()
string(REPLACE "${Mark}" "${Inside}" Page "${Page}")
file(WRITE ${OUTPUT} "${Page}")
