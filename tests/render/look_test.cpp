// What the frame looks like: backdrop, chrome, the untextured look and the
// outlines.
#include "tests/render/program_scene.h"

namespace {
using LookTest = ProgramScene;
}
