# The layering check run over a small tree written here: it refuses exactly the includes that cross
# the areas, names each, and passes the tree once they are gone.
# cmake -DCHECK=<AreaIncludes.cmake> -DWORK=<scratch folder> -P area_includes_test.cmake
cmake_policy(VERSION 3.25)

set(tree ${WORK}/area_includes_tree)
file(REMOVE_RECURSE ${tree})
function(write path text)
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

# Allowed: an area's own headers, app/ and data/ below it, an area's tests driving another area, the
# program's main registering every area, and a name that only looks like an area's.
write(ledger/Home.cpp "#include \"ledger/Home.h\"\n#include \"app/areas.h\"\n#include \"data/titolari.h\"")
write(ledger/tests/home_test.cpp "#include \"flows/assegni.h\"")
write(app/main.cpp "#include \"ledger/Home.h\"\n#include \"budget/budget.h\"")
write(app/ledgerish.h "#include \"ledgers/x.h\"\n#include <QLedger>")
write(tests/frame/areas_test.cpp "#include \"ledger/Home.h\"")
# Refused: an area including another (either spelling), app/ (its tests too) and data/ including one.
write(flows/giro.cpp "#include \"app/nomi.h\"\n#include \"ledger/titolari.h\"")
write(statements/estratto.h "  #  include <flows/assegni.h>")
write(app/tests/frame_fixture.h "#include \"budget/budget.h\"")
write(data/records.cpp "#include \"agenda/Agenda.h\"")

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with includes across the areas:\n${output}")
endif()
string(REGEX MATCHALL "[A-Za-z0-9/_]+\\.(cpp|h): #include \"[^\"]*\" \\([^)]*\\)" refused "${output}")
set(expected
    "app/tests/frame_fixture.h: #include \"budget/budget.h\" (app/ includes no area)"
    "data/records.cpp: #include \"agenda/Agenda.h\" (data/ includes no area)"
    "flows/giro.cpp: #include \"ledger/titolari.h\" (an area includes no other area)"
    "statements/estratto.h: #include \"flows/assegni.h\" (an area includes no other area)")
list(SORT refused)
if(NOT refused STREQUAL expected)
  list(JOIN refused "\n  " got)
  list(JOIN expected "\n  " want)
  message(FATAL_ERROR "refused:\n  ${got}\nexpected:\n  ${want}\nfull output:\n${output}")
endif()

# The same tree with the crossing includes gone passes.
file(REMOVE ${tree}/app/tests/frame_fixture.h ${tree}/data/records.cpp ${tree}/statements/estratto.h)
write(flows/giro.cpp "#include \"app/nomi.h\"\n#include \"data/titolari.h\"")
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that keeps the areas apart:\n${output}")
endif()
