# qmlcachegen turns each QML file into bytecode and, where it can, into C++ functions. The C++ takes about a third
# of the compile time, and it comes out different from one build folder to the next (its order of declarations), so no
# build reuses another's objects. Without it the app runs the same QML from its bytecode.

# Every QML module of the project compiles to bytecode only.
function(brimlet_qml_bytecode_only)
  brimlet_targets_in("${PROJECT_SOURCE_DIR}" targets)
  foreach(target IN LISTS targets)
    get_target_property(uri ${target} QT_QML_MODULE_URI)
    if(uri)
      set_property(TARGET ${target} APPEND PROPERTY QT_QMLCACHEGEN_ARGUMENTS --only-bytecode)
    endif()
  endforeach()
endfunction()
