# The release build's CMake options, shared by the release script and the
# test script's same-bits check (sourced, not run). Link-time optimisation
# lets the compiler inline across source files: the bots' pilot into the
# physics queries it asks every frame, for one.
release_options=(-G Ninja -DCMAKE_BUILD_TYPE=Release -DBROADSIDE_TESTS=OFF -DBROADSIDE_BENCH=OFF
  -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=ON)
