# OmbrastelSanitize.cmake -- the instrumentation of the sanitized (test) build and of the fuzz build.

# float-cast-overflow is not part of "undefined": a number out of an integer's
# range converted to it (a script's "1e309" read as a count) is caught too.
if(OMBRASTEL_SANITIZE OR OMBRASTEL_FUZZ)
  add_compile_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined,float-cast-overflow -fno-sanitize-recover=all)
endif()
if(OMBRASTEL_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

# The sanitized build exists to run the tests, and a cold build of it must
# fit a small CI machine:
#  - -O1 compiles instrumented code in about 60 % of the time of -O2 and
#    finds the same faults;
#  - line tables (-g1) are all a sanitizer's report needs (functions, files
#    and lines), at a fraction of the compile and link cost of full debug
#    information;
#  - programs at fixed addresses: a test program starts once for every test
#    (some 1,500 times a run), and a position-independent one spends a third
#    of its start relocating itself;
#  - lld links a test program, the whole engine, in half of ld's time.
if(OMBRASTEL_SANITIZE)
  add_compile_options(-O1 -g1 -fno-pie)
  add_link_options(-no-pie)
  find_program(OMBRASTEL_LLD ld.lld)
  if(OMBRASTEL_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
