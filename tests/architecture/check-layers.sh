#!/usr/bin/env bash
# Fails when the logic module or the hook helper reaches Qt: in an include, in an undefined symbol of the
# built library, or in a shared library the helper loads. Also when JSON is parsed anywhere but through the
# depth-limited reader of SkerrowKit/Support/Json. Which area includes which is check-includes.py's.
set -u
root=$1 kit=$2 helper=$3
status=0

if hits=$(grep -rnE '^\s*#\s*include\s*[<"](Q[A-Za-z]+|Qt[A-Za-z]*/)' "$root/SkerrowKit" "$root/HookHelper"); then
  echo "Qt header included by the logic module or the helper:"; echo "$hits"; status=1
fi
if hits=$(grep -rnE '(json|nlohmann::json)::parse\(' "$root/SkerrowKit" "$root/Skerrow" "$root/HookHelper" \
            | grep -v '^[^:]*/SkerrowKit/Support/Json\.cpp:'); then
  echo "JSON parsed past the depth-limited parseJSON:"; echo "$hits"; status=1
fi
if hits=$(nm -C --undefined-only "$kit" 2>/dev/null | grep -E '\bQ[A-Z][A-Za-z]+(::|\()' | head); then
  if [ -n "$hits" ]; then echo "the logic library needs Qt symbols:"; echo "$hits"; status=1; fi
fi
if ldd "$helper" | grep -iE 'libQt|libicu[a-z]*qt' >/dev/null; then
  echo "the hook helper links Qt:"; ldd "$helper" | grep -i qt; status=1
fi
[ $status -eq 0 ] && echo "layers ok"
exit $status
