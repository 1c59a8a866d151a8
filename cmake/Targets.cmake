# Lists of the project's targets, for the settings given to whole kinds of them.

# The targets made in a folder and the folders below it.
function(brimlet_targets_in folder out)
  get_property(targets DIRECTORY "${folder}" PROPERTY BUILDSYSTEM_TARGETS)
  get_property(folders DIRECTORY "${folder}" PROPERTY SUBDIRECTORIES)
  foreach(below IN LISTS folders)
    brimlet_targets_in("${below}" more)
    list(APPEND targets ${more})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Keeps the static libraries of the list.
function(brimlet_libraries_only list)
  set(kept "")
  foreach(target IN LISTS ${list})
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "STATIC_LIBRARY")
      list(APPEND kept ${target})
    endif()
  endforeach()
  set(${list} ${kept} PARENT_SCOPE)
endfunction()
