# Each instruction-set unit of the time step's sweep is compiled with its own instruction set
# (AVX2, AVX-512). If such a unit defined any symbol the rest of the program can link to (an
# inline function, a template instance), the linker could take that copy for code that runs
# on every processor, and a processor without the set would die on an illegal instruction.
# The only symbol such a unit may define for the others is its Sweep.
#
# Called with NM (the nm program) and OBJECTS (the object files of the model library, joined
# by "|").
string(REPLACE "|" ";" objects "${OBJECTS}")
set(checked 0)
foreach(object IN LISTS objects)
  get_filename_component(name "${object}" NAME)
  if(NOT name MATCHES "^UhKernel(Scalar|Avx2|Avx512|Avx512Gather)\\.cpp\\.o$")
    continue()
  endif()
  execute_process(COMMAND "${NM}" --defined-only --extern-only -C "${object}"
                  OUTPUT_VARIABLE symbols RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${NM} failed on ${object}")
  endif()
  string(REPLACE "\n" ";" lines "${symbols}")
  set(sweeps 0)
  foreach(line IN LISTS lines)
    if(line STREQUAL "")
      continue()
    endif()
    # The sanitizers' own instrumentation symbols are not code of the unit.
    if(line MATCHES " (__asan|__odr_asan|__ubsan|__sancov)")
      continue()
    endif()
    if(line MATCHES " konti::[a-z0-9]+::Sweep\\(")
      math(EXPR sweeps "${sweeps} + 1")
    else()
      message(SEND_ERROR "${name} defines a symbol other units may link to: ${line}")
    endif()
  endforeach()
  if(NOT sweeps EQUAL 1)
    message(SEND_ERROR "${name} defines ${sweeps} Sweep functions, not one")
  endif()
  math(EXPR checked "${checked} + 1")
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no instruction-set unit of the sweep among the objects")
endif()
message(STATUS "${checked} instruction-set units define only their Sweep")
