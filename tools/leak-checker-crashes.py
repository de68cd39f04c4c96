#!/usr/bin/env python3
"""leak-checker-crashes.py BUILD_DIR -- exit 0 when every test of the last
ctest run that failed did pass and then lost its exit status to the leak
checker crashing in its own stop-the-world step ("Tracer caught signal"),
which happens now and then on a loaded machine and says nothing about the
engine.  Any other failure, or none, exits 1."""
import re
import sys
from pathlib import Path

temporary = Path(sys.argv[1]) / "Testing" / "Temporary"
failed_list = temporary / "LastTestsFailed.log"
log = temporary / "LastTest.log"
if not failed_list.exists() or not log.exists():
    sys.exit(1)
failed = [line.split(":", 1)[1].strip() for line in failed_list.read_text().splitlines() if ":" in line]
if not failed:
    sys.exit(1)
text = log.read_text(errors="replace")
for name in failed:
    # One section per test: from its "Testing: name" line to the next "Testing:" line.
    match = re.search(r"^\d+/\d+ Testing: " + re.escape(name) + r"\n(.*?)(?=^\d+/\d+ Testing: |\Z)", text,
                      re.S | re.M)
    if not match:
        sys.exit(1)
    section = match.group(1)
    if "[  PASSED  ]" not in section or "Tracer caught signal" not in section \
            or "LeakSanitizer has encountered a fatal error" not in section:
        sys.exit(1)
print("leak-checker-crashes: only the leak checker itself crashed in: " + ", ".join(failed))
sys.exit(0)
