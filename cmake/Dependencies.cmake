# Every outside library is found through CMake packages or pkg-config.
find_package(Threads REQUIRED)
find_package(GTest REQUIRED)
find_package(fmt REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(PkgConfig REQUIRED)
if(REELWICK_BENCHMARKS)
  find_package(benchmark REQUIRED)
endif()
