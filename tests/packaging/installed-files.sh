# SPDX-License-Identifier: GPL-3.0-or-later
# Sourced by the install tests: the files each component installs, relative
# to the prefix, for the programs that this build has.
#   installed_files COMPONENT PROGRAM...
installed_files() {
  local component=$1
  shift
  local -A built=()
  local program
  for program in "$@"; do built[$program]=1; done

  # program: component, and the desktop id of a windowed one
  local -A component_of=(
    [corvantide-flash]=flash [corvantide-updater]=updater [corvantide-updater-mac]=updater
    [corvantide-manager-cli]=manager [corvantide-manager]=manager)
  local -A app_id_of=(
    [corvantide-updater]=org.corvantide.Updater [corvantide-updater-mac]=org.corvantide.UpdaterMac
    [corvantide-manager]=org.corvantide.Manager)
  local -A has_metainfo=([org.corvantide.Updater]=1 [org.corvantide.Manager]=1)

  case $component in
    flash)
      echo lib/udev/rules.d/60-corvantide.rules
      ;;
    updater)
      echo share/mime/packages/corvantide-updater.xml
      ;;
    manager)
      echo share/corvantide/corvantide-factory-digests.txt
      echo share/mime/packages/corvantide-manager.xml
      ;;
  esac
  for program in "${!component_of[@]}"; do
    [ "${component_of[$program]}" = "$component" ] && [ -n "${built[$program]:-}" ] || continue
    echo "bin/$program"
    echo "share/man/man1/$program.1.gz"
    local id=${app_id_of[$program]:-}
    [ -n "$id" ] || continue
    echo "share/applications/$id.desktop"
    echo "share/icons/hicolor/scalable/apps/$id.svg"
    echo "share/icons/hicolor/256x256/apps/$id.png"
    [ -z "${has_metainfo[$id]:-}" ] || echo "share/metainfo/$id.metainfo.xml"
  done
}
