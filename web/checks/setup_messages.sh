# The web edition's set-up stops with a message naming what to do: a
# missing Debian package with the apt-get line to install it, and a build
# folder with no native build yet.
source "$(dirname "$0")/../../tests/support/prelude.sh"
build=$(cd "$(dirname "$program")/.." && pwd)
setup=$(cd "$(dirname "$0")/../../scripts" && pwd)/web_build.sh
mkdir "$work/empty"
chmod 755 "$work" "$work/empty"
# Root drops to nobody where nobody can read the tree; otherwise root's own
# install of the package fails, with the same line to install it by hand.
as_user=()
nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
if [ "$(id -u)" -eq 0 ] && "${nobody[@]}" test -r "$setup" -a -r "$build/assets/generated/assets.h"; then
    as_user=("${nobody[@]}")
fi

while IFS='|' read -r folder packages message; do
    output=$("${as_user[@]}" env FROSTNIGHT_BUILD="${folder/WORK/$work}" \
        FROSTNIGHT_WEB_PACKAGES="$packages" bash "$setup" 2>&1)
    status=$?
    [ $status -eq 1 ] || fail "$folder $packages: exit code $status, expected 1 ($output)"
    [[ $output == *"${message/WORK/$work}"* ]] || fail "$folder $packages: \"$output\" does not say \"$message\""
done <<CASES
$build|frostnight-no-such-package|install them with:
$build|frostnight-no-such-package|  sudo apt-get install -y frostnight-no-such-package
WORK/empty||no native build in WORK/empty; run ./check or ./play first
CASES
echo "setup messages: a missing package and a missing native build are named"
