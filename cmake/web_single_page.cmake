# Writes the page with the program's script inside it: one file that runs
# from a file:// address, where a browser fetches no module and no data.
#   cmake -DPAGE=index.html -DSCRIPT=glimmerax.js -DOUTPUT=page.html -P web_single_page.cmake
file(READ ${PAGE} Page)
file(READ ${SCRIPT} Script)
# Inside a script element only "</script" would end it early.
string(REPLACE "</script" "<\\/script" Script "${Script}")
set(Tag "<script src=\"glimmerax.js\" async></script>")
string(FIND "${Page}" "${Tag}" Where)
if(Where EQUAL -1)
  message(FATAL_ERROR "${PAGE} has no ${Tag}")
endif()
string(REPLACE "${Tag}" "<script>\n${Script}\n</script>" Page "${Page}")
file(WRITE ${OUTPUT} "${Page}")
