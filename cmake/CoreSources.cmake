# The sources of the Qt-free core, shared by the program's build and the fuzzing build.
set(CALORVEX_CORE_SOURCES
  app/state.cpp
  app/numconv.cpp
  app/workflow.cpp
  app/unsaved.cpp
  chart/scale.cpp
  files/measfile.cpp
  files/prepare.cpp
  files/savedfile.cpp
  files/importer.cpp
  files/report.cpp
  files/commandline.cpp
  baseline/baseline.cpp
  evaluation/fit.cpp
  evaluation/results.cpp
  output/imagename.cpp
)
