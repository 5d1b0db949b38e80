#!/usr/bin/env bash
# The mail benchmark, as root: starts the local test mail servers, runs bench_mail against
# them and stops them again. Prints `name value` lines:
#   smtp_ms, smtp_ref_ms   median time to send one mail of about 1 KB (connect until the
#                          server took it): the program's conversation, Python's smtplib
#   smtp_ratio             smtp_ms / smtp_ref_ms (target: at most 1.2)
#   pop3_ms, pop3_ref_ms   median time of one check (USER, PASS, STAT, QUIT): the program's
#                          checker, Python's poplib
#   pop3_ratio             pop3_ms / pop3_ref_ms (target: at most 1.2)
#   wait_cpu_pct           CPU the program uses while an SMTP send and a POP3 check wait 5 s on
#                          a server that accepted them and says nothing (target: at most 1)
# usage: bench/mail/run.sh [BUILD_DIR] [N]
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-$root/build}
n=${2:-20}
peers="$root/scripts/mailpeers.sh"
"$peers" install
"$peers" start >/dev/null 2>&1
trap '"$peers" stop >/dev/null 2>&1 || true' EXIT
"$build/bench/mail/bench_mail" "$here/reference.py" "$n"
