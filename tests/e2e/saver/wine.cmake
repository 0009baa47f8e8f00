# glimmerax.scr under Wine, each case in a Wine prefix of its own copied
# from the build's, beside the preview's parent (a Windows program of the
# tests, so it runs under the same wineserver as the screensaver).
add_executable(glimmerax_preview_parent preview_parent.c)
target_link_libraries(glimmerax_preview_parent PRIVATE user32 gdi32 kernel32)
set_target_properties(glimmerax_preview_parent PROPERTIES OUTPUT_NAME preview-parent
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host)
add_executable(glimmerax_display_change display_change.c)
target_link_libraries(glimmerax_display_change PRIVATE user32 kernel32)
set_target_properties(glimmerax_display_change PROPERTIES OUTPUT_NAME display-change
  RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/host)
foreach(CASE settings settings-owner settings-alone settings-choose settings-ranges run-key run-dash run-click run-move
             second-run preview preview-colon preview-top-level preview-desktop run-display-change run-alone
             run-alone-temp own-pictures settings-pictures ignored)
  add_test(NAME e2e.wine.saver.${CASE}
    COMMAND bash ${CMAKE_CURRENT_SOURCE_DIR}/wine_test.sh ${CASE} ${CMAKE_BINARY_DIR}/wine-run.sh
            $<TARGET_FILE:glimmerax_scr> ${CMAKE_BINARY_DIR}/bin ${CMAKE_BINARY_DIR}/wineprefix
            $<TARGET_FILE:glimmerax_preview_parent> $<TARGET_FILE:glimmerax_display_change>)
  set_tests_properties(e2e.wine.saver.${CASE} PROPERTIES TIMEOUT 600 LABELS "e2e;wine;saver")
endforeach()
