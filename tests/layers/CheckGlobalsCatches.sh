#!/usr/bin/env bash
# The check of class-type globals, held to one file: it must report exactly the lines marked "reported".
# Usage: CheckGlobalsCatches.sh <check script> <fixture file>
set -uo pipefail
check=$1
fixture=$2
expected=$(grep -n '// reported' "$fixture" | cut -d: -f1 | tr '\n' ' ')
if "$check" "$fixture" >/tmp/check-globals.$$ 2>&1; then
    echo "the check passed a file with class-type globals"
    rm -f /tmp/check-globals.$$
    exit 1
fi
got=$(grep -o "^$fixture:[0-9]*:" /tmp/check-globals.$$ | cut -d: -f2 | tr '\n' ' ')
if [ "$got" != "$expected" ]; then
    echo "reported lines: $got"
    echo "expected lines: $expected"
    cat /tmp/check-globals.$$
    rm -f /tmp/check-globals.$$
    exit 1
fi
rm -f /tmp/check-globals.$$
echo "check-globals reports the $(echo $expected | wc -w) marked lines and nothing else"
