// Checks a screenshot loosely: colours present (or absent) in regions, its size, and
// how far it is from another screenshot. Exit status 0 when every check passes.
//   png_check shot.png [--size 540x960] [--like other.png --tolerance 24 --max-differ 0.05]
//             'ground@0,0.6,1,1=green>=0.4' ...
#include <stb/stb_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "app/tools/png_regions.h"

using namespace app::tools;

namespace {

bool load(const char* path, Picture& out) {
  int w = 0, h = 0, n = 0;
  // The last argument makes stb_image deliver RGBA whatever the file holds, so `n`, the file's own
  // channel count, is not used and four bytes a pixel is right below.
  unsigned char* data = stbi_load(path, &w, &h, &n, 4);
  if (!data) {
    std::fprintf(stderr, "png_check: cannot read %s: %s\n", path, stbi_failure_reason());
    return false;
  }
  out.width = w;
  out.height = h;
  // Copied before the free, so the picture owns its bytes. Widening to size_t first keeps the
  // product from overflowing int.
  out.rgba.assign(data, data + size_t(w) * size_t(h) * 4);
  stbi_image_free(data);
  return true;
}

// Answers 2, the status for bad arguments, which keeps them apart from a failed check or an
// unreadable picture (1).
int usage() {
  std::fprintf(stderr,
               "usage: png_check IMAGE [--size WxH] [--like OTHER [--tolerance N] [--max-differ SHARE]] "
               "label@x0,y0,x1,y1=colour>=share ...\ncolours:");
  for (auto n : colourNames()) std::fprintf(stderr, " %.*s", int(n.size()), n.data());
  std::fprintf(stderr, " #RRGGBB~TOL\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage();
  Picture picture;
  if (!load(argv[1], picture)) return 1;
  int failures = 0, checks = 0;
  const char* like = nullptr;
  int tolerance = 24;
  float maxDiffer = 0.05f;
  // Size and region checks run and print as they are read, so a malformed later argument still
  // ends with 2 after earlier results. An option standing last without its value falls through to
  // parseRegionCheck, which refuses it for lacking '@'.
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--size" && i + 1 < argc) {
      int w = 0, h = 0;
      if (std::sscanf(argv[++i], "%dx%d", &w, &h) != 2) return usage();
      ++checks;
      const bool ok = w == picture.width && h == picture.height;
      std::printf("%-4s size %dx%d (want %dx%d)\n", ok ? "ok" : "FAIL", picture.width, picture.height, w, h);
      failures += ok ? 0 : 1;
    } else if (a == "--like" && i + 1 < argc) {
      // Only remembered here: the comparison waits until after the loop, so --tolerance and
      // --max-differ count even when they follow --like. A repeated --like replaces the one
      // before.
      like = argv[++i];
    } else if (a == "--tolerance" && i + 1 < argc) {
      tolerance = std::atoi(argv[++i]);
    } else if (a == "--max-differ" && i + 1 < argc) {
      maxDiffer = float(std::atof(argv[++i]));
    } else {
      auto parsed = parseRegionCheck(a);
      if (!parsed) {
        std::fprintf(stderr, "png_check: %s\n", parsed.error().c_str());
        return 2;
      }
      const float share = measureShare(picture, *parsed);
      const bool ok = passes(*parsed, share);
      ++checks;
      failures += ok ? 0 : 1;
      std::printf("%-4s %-14s %-8s %5.1f%% (want %s %.1f%%)\n", ok ? "ok" : "FAIL", parsed->label.c_str(),
                  parsed->colour.name.c_str(), share * 100.0f, parsed->atLeast ? ">=" : "<=",
                  parsed->share * 100.0f);
    }
  }
  if (like) {
    Picture other;
    if (!load(like, other)) return 1;
    const float share = differingShare(picture, other, tolerance);
    const bool ok = share <= maxDiffer;
    ++checks;
    failures += ok ? 0 : 1;
    std::printf("%-4s like %s: %.2f%% of pixels differ by more than %d (want <= %.2f%%)\n", ok ? "ok" : "FAIL", like,
                share * 100.0f, tolerance, maxDiffer * 100.0f);
  }
  // Options such as --tolerance alone test nothing, and that must not read as a pass.
  if (checks == 0) return usage();
  std::printf("%d passed, %d failed\n", checks - failures, failures);
  return failures ? 1 : 0;
}
