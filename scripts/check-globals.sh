#!/usr/bin/env bash
# Fails when a C++ file declares a variable of class type at namespace scope (a global or a static member
# defined outside its class) that is not constexpr: such an object is built when the library loads, in an
# order between files that nothing fixes, and destroyed at exit after threads may still use it. Text is
# constexpr (char16_t[], QStringView, QLatin1StringView) or a function returning QStringLiteral; an object
# that must exist is a Q_GLOBAL_STATIC, built on first use.
# Usage: scripts/check-globals.sh [folder...]   (default: src)
#
# It reads the layout .clang-format gives (namespaces not indented): a declaration that starts in the
# first column outside a comment or raw string is at namespace scope. Types built at compile time without
# code (builtins, pointers, mutexes and atomics, whose constructors are constexpr) are allowed.
set -euo pipefail
[ $# -gt 0 ] || set -- "$(dirname "$0")/../src"
mapfile -t files < <(find "$@" -name '*.cpp' -o -name '*.h' | sort)
[ ${#files[@]} -gt 0 ] || { echo "check-globals: no C++ files under $*" >&2; exit 2; }
awk '
FNR == 1 { raw = ""; block = 0 }
{
    line = $0
    # skip what lies inside a block comment or a raw string literal begun on an earlier line
    if (block) { if (index(line, "*/") == 0) next; line = substr(line, index(line, "*/") + 2); block = 0; if (line !~ /^[A-Za-z_]/) next }
    if (raw != "") { if (index(line, raw) == 0) next; raw = ""; next }
    if (match(line, /R"[^(" ]*\(/)) {
        delim = substr(line, RSTART + 2, RLENGTH - 3)
        rest = substr(line, RSTART + RLENGTH)
        if (index(rest, ")" delim "\"") == 0) raw = ")" delim "\""
    }
    code = line
    sub(/\/\/.*/, "", code)
    if (index(code, "/*") && index(code, "*/") == 0) block = 1
    if (code !~ /^[A-Za-z_]/) next
    if (code ~ /^(using|typedef|template|friend|enum|class|struct|union|namespace|return|public|private|protected|case|default|Q_[A-Z_]+\(|[A-Z_]+\()/) next
    # constexpr and constinit are built at compile time; a thread_local is made by each thread on first use
    if (code ~ /^((static|inline|extern|const|volatile)[ \t]+)*(constexpr|constinit|thread_local)[ \t]/) next
    decl = code
    while (sub(/^[ \t]*(static|inline|extern|const|volatile)[ \t]+/, "", decl)) {}
    # TYPE NAME followed by =, {, ; or [ (an array): a variable; a ( after the name makes it a function
    # TYPE NAME then =, {, ; or [ (an array) is a variable; TYPE NAME( is one when a value follows (a
    # literal or a call: QDate kEpoch(1899, 12, 30)), else a function, whose parameters start with a type
    if (!match(decl, /^[A-Za-z_][A-Za-z0-9_:]*(<[^;=(]*>)?[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*(\[[^]]*\])?[ \t]*(=|\{|;)/) &&
        !match(decl, /^[A-Za-z_][A-Za-z0-9_:]*(<[^;=(]*>)?[ \t]+[A-Za-z_][A-Za-z0-9_:]*\([ \t]*([0-9"\047-]|u"|u\047|[A-Za-z_][A-Za-z0-9_:]*\()/)) next
    type = decl
    sub(/[ \t]+[A-Za-z_][A-Za-z0-9_:]*[ \t]*(\[[^]]*\])?[ \t]*(=|\{|;|\().*$/, "", type)
    if (type ~ /^(bool|char|char8_t|char16_t|char32_t|wchar_t|short|int|long|unsigned|signed|float|double|size_t|std::size_t|ptrdiff_t|std::ptrdiff_t|u?int(8|16|32|64)_t|std::u?int(8|16|32|64)_t|q(u)?int(8|16|32|64)|qsizetype|qreal|uchar|ushort|uint|ulong|HANDLE|DWORD)$/) next
    if (type ~ /^(QBasicMutex|QMutex|QRecursiveMutex|std::mutex|std::recursive_mutex|std::once_flag|QAtomicInt|QBasicAtomicInt|QAtomicInteger<.*>|QAtomicPointer<.*>|std::atomic<.*>|std::atomic_[a-z_]+|QStringView|QLatin1StringView|QLatin1String|QUtf8StringView|std::string_view|std::u16string_view)$/) next
    # allowed by name: aggregates of numbers only, laid out by the compiler (the version stamp section)
    if (type ~ /^(os::RawStamp)$/) next
    name = decl
    sub(/^[A-Za-z_][A-Za-z0-9_:]*(<[^;=(]*>)?[ \t]+/, "", name)
    sub(/[ \t]*(\[[^]]*\])?[ \t]*(=|\{|;|\().*$/, "", name)
    printf "%s:%d: %s %s\n", FILENAME, FNR, type, name
    found++
}
END {
    if (found) {
        printf "check-globals: %d class-type global(s) above; make each constexpr text or a Q_GLOBAL_STATIC\n", found > "/dev/stderr"
        exit 1
    }
}' "${files[@]}"
echo "globals: no class-type global in ${#files[@]} files"
