#!/usr/bin/env bash
# Fetches and unpacks the Debian source package $1 at version $2 into the folder $3, from
# the Debian archive this machine installs its packages from: the source entries are made
# from the machine's own binary entries of its release (/etc/apt/sources.list and
# /etc/apt/sources.list.d/), in a private apt state under $3, so that nothing of the
# system's apt changes and no root is needed. Verified by apt against the archive's keys.
set -euo pipefail
package=$1 version=$2
mkdir -p "$3"
dest=$(realpath "$3")
codename=$(sed -n 's/^VERSION_CODENAME=//p' /etc/os-release)

# "deb-src [signed-by=KEYRING] URI SUITE COMPONENTS" for each binary entry of this release.
source_entries() {
    local file
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [[ -f $file ]] || continue
        awk -v codename="$codename" '
            $1 == "deb" {
                options = ""
                i = 2
                if ($2 ~ /^\[/) {
                    while ($i !~ /\]$/) options = options " " $(i++)
                    options = options " " $(i++)
                }
                split($(i + 1), part, "-")
                if (part[1] != codename) next
                line = "deb-src" options
                for (; i <= NF; i++) line = line " " $i
                print line
            }' "$file"
    done
    for file in /etc/apt/sources.list.d/*.sources; do
        [[ -f $file ]] || continue
        awk -v codename="$codename" '
            function flush(   n, s, u, suite, uri, part, options) {
                if (types ~ /(^| )deb( |$)/ && enabled != "no") {
                    options = signed == "" ? "" : " [signed-by=" signed "]"
                    n = split(uris, uri, " ")
                    split(suites, suite, " ")
                    for (u = 1; u <= n; u++)
                        for (s in suite) {
                            split(suite[s], part, "-")
                            if (part[1] == codename)
                                print "deb-src" options " " uri[u] " " suite[s] " " components
                        }
                }
                types = uris = suites = components = signed = enabled = ""
            }
            /^[ \t]*#/ { next }
            /^[ \t]*$/ { flush(); next }
            {
                field = tolower($1); sub(/:$/, "", field)
                value = $0; sub(/^[^:]*:[ \t]*/, "", value)
                if (field == "types") types = value
                else if (field == "uris") uris = value
                else if (field == "suites") suites = value
                else if (field == "components") components = value
                else if (field == "signed-by") signed = value
                else if (field == "enabled") enabled = tolower(value)
            }
            END { flush() }' "$file"
    done
}

apt_dir=$dest/apt
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/parts"
source_entries | sort -u >"$apt_dir/sources.list"
if [[ ! -s $apt_dir/sources.list ]]; then
    echo "no Debian archive of $codename found in /etc/apt/sources.list or /etc/apt/sources.list.d/" >&2
    exit 1
fi
options=(-o "Dir::Etc::SourceList=$apt_dir/sources.list" -o "Dir::Etc::SourceParts=$apt_dir/parts"
    -o "Dir::State::Lists=$apt_dir/lists" -o "Dir::Cache=$apt_dir/cache"
    -o "APT::Sandbox::User=$(id -un)")
apt-get -q "${options[@]}" update >"$apt_dir/update.log" 2>&1 || {
    cat "$apt_dir/update.log" >&2
    exit 1
}
# The version asked for, or where a mirror lacks it (some carry no security updates'
# sources), the newest other version of this release that it has, said on stderr.
versions=("$version")
while read -r other; do
    [[ $other == "$version" ]] || versions+=("$other")
done < <(apt-cache "${options[@]}" showsrc "$package" | sed -n 's/^Version: //p' | sort -u -r -V)
for v in "${versions[@]}"; do
    if (cd "$dest" && apt-get -q "${options[@]}" source "$package=$v") >"$apt_dir/source.log" 2>&1; then
        [[ $v == "$version" ]] || echo "$package $version could not be fetched: $v instead" >&2
        exit 0
    fi
done
cat "$apt_dir/source.log" >&2
exit 1
