# The deb-src entries the web edition's set-up adds beside an archive's deb
# entries: for deb822 stanzas and one-line lists alike, each deb entry once
# more as deb-src with its archive, suites, components and options, and
# nothing for entries that are comments or already deb-src.
source "$(dirname "$0")/../../tests/support/prelude.sh"
scripts=$(cd "$(dirname "$0")/../../scripts" && pwd)

cat > "$work/debian.sources" <<'SOURCES'
Types: deb
# a snapshot of the archive
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://sources-only.example/debian
Suites: bookworm
Components: main

Types: deb deb-src
URIs: http://both.example/debian
Suites: trixie
Components: main contrib
SOURCES
cat > "$work/expected.sources" <<'SOURCES'
Types: deb-src
# a snapshot of the archive
URIs: http://archive.example/debian
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://both.example/debian
Suites: trixie
Components: main contrib

SOURCES
cat > "$work/sources.list" <<'LIST'
deb http://archive.example/debian bookworm main
# deb http://commented.example/debian bookworm main
  deb [signed-by=/etc/apt/keys/x.gpg arch=amd64] http://security.example/debian-security bookworm-security main
deb-src http://sources-only.example/debian bookworm main
debian-like http://not-an-entry.example bookworm main
LIST
cat > "$work/expected.list" <<'LIST'
deb-src http://archive.example/debian bookworm main
deb-src [signed-by=/etc/apt/keys/x.gpg arch=amd64] http://security.example/debian-security bookworm-security main
LIST

for kind in sources list; do
    input=$work/debian.sources
    [ $kind = list ] && input=$work/sources.list
    "$scripts/deb_src_entries.sh" "$input" > "$work/got.$kind" || fail "$kind: the script failed"
    diff "$work/expected.$kind" "$work/got.$kind" || fail "$kind: not the expected deb-src entries"
done
echo "deb sources: deb822 and one-line entries copied as deb-src"
