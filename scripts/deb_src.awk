# Prints each stanza of a deb822 sources file whose Types hold "deb" once
# more, as a deb-src stanza with the same URIs, suites and keys.
function flush() {
    if (binary) printf "%s\n", stanza
    stanza = ""
    binary = 0
}
/^[ \t]*$/ { flush(); next }
/^Types:/ {
    n = split(substr($0, 7), types, /[ \t]+/)
    for (i = 1; i <= n; i++) if (types[i] == "deb") binary = 1
    stanza = stanza "Types: deb-src\n"
    next
}
{ stanza = stanza $0 "\n" }
END { flush() }
