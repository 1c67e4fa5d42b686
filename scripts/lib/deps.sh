# shellcheck shell=bash
# Shared steps of scripts/play and scripts/test: install the Debian packages the project needs,
# then configure (once) and build a CMake preset. Meant to be sourced.

COMMANDO_ROOT="$(cd "$(dirname "$(readlink -f "${BASH_SOURCE[0]}")")/../.." && pwd)"
COMMANDO_PACKAGES="${COMMANDO_ROOT}/scripts/packages.txt"

commando_missing_packages() {
  local pkg status
  while read -r pkg _; do
    [[ -z "${pkg}" || "${pkg}" == \#* ]] && continue
    status="$(dpkg-query -W -f='${Status}\n' "${pkg}" 2>/dev/null || true)"
    [[ "${status}" == *"install ok installed"* ]] || printf '%s\n' "${pkg}"
  done <"${COMMANDO_PACKAGES}"
}

# Installs what is missing as root; any other user gets the command to run and exit status 1.
commando_install_deps() {
  if ! command -v dpkg-query >/dev/null || ! command -v apt-get >/dev/null; then
    echo "error: dpkg-query and apt-get not found; commando builds on Debian 12" >&2
    exit 1
  fi
  local -a missing
  mapfile -t missing < <(commando_missing_packages)
  ((${#missing[@]} == 0)) && return 0

  if ((EUID != 0)); then
    echo "missing packages: ${missing[*]}" >&2
    echo "install them, then run this again:" >&2
    echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  echo "installing missing packages: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
}

# commando_build PRESET [cmake --build options...]: configures only the first time, so a later
# run rebuilds just what changed (the Ninja build re-runs CMake itself when a CMake file moves).
commando_build() {
  local preset="$1"
  shift
  if [[ ! -f "${COMMANDO_ROOT}/build/${preset}/build.ninja" ]]; then
    (cd "${COMMANDO_ROOT}" && cmake --preset "${preset}")
  fi
  (cd "${COMMANDO_ROOT}" && cmake --build --preset "${preset}" "$@")
}
