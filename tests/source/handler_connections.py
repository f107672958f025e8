"""Every handler the program connects to a signal runs through ConnectHandler
(src/windows/handler_guard.h), which catches at the handler's boundary; a bare
QObject::connect would let a handler's exception cross Qt's event delivery.
Exits 1 listing each line that connects otherwise.

    python3 handler_connections.py <repo>/src
"""
import pathlib
import re
import sys

BARE_CONNECT = re.compile(r"(^|[^A-Za-z_])connect\s*\(")

source_dir = pathlib.Path(sys.argv[1])
offenders = []
for path in sorted(source_dir.rglob("*")):
    if path.suffix not in (".cpp", ".h") or path.as_posix().endswith("windows/handler_guard.h"):
        continue
    for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
        code = line.split("//", 1)[0]
        if BARE_CONNECT.search(code):
            offenders.append(f"src/{path.relative_to(source_dir)}:{number}: {line.strip()}")
if offenders:
    print("Connect these handlers with ConnectHandler (windows/handler_guard.h):")
    print("\n".join(offenders))
    sys.exit(1)
