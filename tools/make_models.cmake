# Runs zorvane-modelgen with the default assets and installs the two models.
# Called at build time with MODELGEN, SCRATCH and MODELS_DIR set.

foreach(var MODELGEN SCRATCH MODELS_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "make_models.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH}/Assets/Art/Models ${MODELS_DIR})

# The board generator logs a line per ring corner; keep that out of the build
# output unless a step fails.
function(modelgen)
  execute_process(COMMAND ${MODELGEN} ${ARGN}
    WORKING_DIRECTORY ${SCRATCH}
    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zorvane-modelgen ${ARGN} failed (${status}):\n${out}${err}")
  endif()
endfunction()

modelgen(new board)
modelgen(new piece)
modelgen(create BoardGen.toml)
modelgen(create TetraGen.toml)

foreach(model board.obj tetrahedron.obj)
  file(COPY_FILE ${SCRATCH}/Assets/Art/Models/${model} ${MODELS_DIR}/${model})
endforeach()
