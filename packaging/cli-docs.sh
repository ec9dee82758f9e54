#!/usr/bin/env bash
# Makes tavren-cli's man page or bash completion from its own --help, so both
# follow the subcommands and options the program has.
#   cli-docs.sh man CLI OUT          (needs help2man, or $HELP2MAN)
#   cli-docs.sh completion CLI OUT
set -euo pipefail
mode=$1 cli=$2 out=$3

# One record per option or positional of a help text:
#   kind|names|value|description   (| standing for the unit separator, \037)
# kind is "option" or "positional", names are comma-separated, value is the
# value's type (empty for a flag).
entries() {
  awk '
    /^[A-Za-z]+:$/ { flush(); section = $0; next }
    # The footer: text after the sections.
    /^[^ ]/ { flush(); section = ""; next }
    section != "Options:" && section != "Positionals:" { next }
    /^  [^ ]/ {
      flush()
      line = substr($0, 3)
      split_at = match(line, /  +/)
      if (split_at) { head = substr(line, 1, split_at - 1); text = substr(line, split_at); sub(/^ +/, "", text) }
      else { head = line; text = "" }
      n = split(head, word, " ")
      names = word[1]; value = (n > 1 && word[2] ~ /^[A-Z]+(:|$)/ && word[2] != "REQUIRED") ? word[2] : ""
      # What follows the type, such as "Excludes: --at", goes with the text.
      rest = ""
      for (i = (value == "" ? 2 : 3); i <= n; i++) if (word[i] != "REQUIRED") rest = rest (rest == "" ? "" : " ") word[i]
      kind = (section == "Options:") ? "option" : "positional"
      pending = 1
      next
    }
    /^      +[^ ]/ && pending { t = $0; sub(/^ +/, "", t); text = (text == "" ? t : text " " t); next }
    { flush() }
    function flush() {
      if (!pending) return
      if (rest != "") text = text " (" rest ")"
      printf "%s\037%s\037%s\037%s\n", kind, names, value, text
      pending = 0
    }
    END { flush() }
  '
}

# The text after a help's sections, as roff: paragraphs, and indented lines
# (examples) kept as they are; "Examples:" is the footer's, not a section.
footer_roff() {
  local sections=false on=false nofill=false line
  while IFS= read -r line; do
    if [[ $line =~ ^[A-Za-z]+:$ && $line != Examples: ]]; then sections=true; continue; fi
    if $sections && [[ $line =~ ^[^\ ] ]]; then on=true; fi
    $on || continue
    if [[ -z $line ]]; then
      if $nofill; then echo ".fi"; nofill=false; fi
      echo ".PP"
      continue
    fi
    if [[ $line == "  "* ]]; then
      $nofill || { echo ".nf"; nofill=true; }
    elif $nofill; then
      echo ".fi"
      nofill=false
    fi
    roff "$line"
  done
  if $nofill; then echo ".fi"; fi
}

subcommands() {
  "$cli" --help | awk '/^Subcommands:$/ { on = 1; next } /^[^ ]/ { on = 0 } on && NF { print $1 }'
}

man_page() {
  include=$(mktemp)
  trap 'rm -f "$include"' EXIT
  {
    echo "[SUBCOMMANDS]"
    echo "Each subcommand takes \\fB\\-\\-help\\fR for the text below."
    for sub in $(subcommands); do
      local help usage
      help=$("$cli" "$sub" --help)
      usage=$(sed -n 's/^Usage: //p' <<<"$help")
      echo ".SS \"$(roff "$usage")\""
      roff "$(head -n 1 <<<"$help")"
      echo "."
      while IFS=$'\037' read -r kind names value text; do
        [[ $names == "-h,--help" ]] && continue
        echo ".TP"
        echo "\\fB$(roff "$names")\\fR${value:+ \\fI$value\\fR}"
        roff "$text"
      done < <(entries <<<"$help")
      local text
      text=$(footer_roff <<<"$help")
      if [[ -n $text ]]; then echo ".PP"; echo "$text"; fi
    done
    # Where the file goes, in generate's own words.
    echo "[FILES]"
    echo ".TP"
    echo ".I ZAstro1.txt"
    roff "$("$cli" generate --help | sed -n '/^Without --output/,/^$/p' | sed '/^$/d')"
    echo "[SEE ALSO]"
    echo ".BR tavren (1)"
  } >"$include"
  "${HELP2MAN:-help2man}" --no-info --no-discard-stderr --section 1 \
    --name "sun, twilight, daylight-saving, sign and Moon data for the device reader" \
    --include "$include" --output "$out" "$cli"
}

# Text for a roff line: hyphens as minus signs, backslashes kept, and a
# leading dot or quote that roff would take for a request escaped.
roff() {
  sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^[.']/\\\\\\&&/" <<<"$1"
}

completion() {
  local subs
  subs=$(subcommands | tr '\n' ' ')
  {
    echo "# bash completion for tavren-cli, made from its --help."
    echo "_tavren_cli() {"
    echo '  local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]} sub="" i'
    echo "  for ((i = 1; i < COMP_CWORD; i++)); do"
    echo '    case ${COMP_WORDS[i]} in'
    echo "      $(tr ' ' '|' <<<"${subs% }")) sub=\${COMP_WORDS[i]}; break ;;"
    echo "    esac"
    echo "  done"
    echo '  local options="" values="" positional=""'
    echo '  case $sub in'
    echo "    \"\") options=\"$("$cli" --help | entries | cut -d $'\037' -f2 | tr ',' ' ' | xargs)\"; positional=\"$subs\" ;;"
    for sub in $(subcommands); do
      local help options="" values="" positional=""
      help=$("$cli" "$sub" --help)
      while IFS=$'\037' read -r kind names value text; do
        if [[ $kind == option ]]; then
          options+=" ${names//,/ }"
          [[ -n $value ]] && values+=" ${names//,/ }"
        else
          positional=$(value_kind "$names" "$text")
        fi
      done < <(entries <<<"$help")
      echo "    $sub) options=\"${options# }\"; values=\"${values# }\"; positional=\"$positional\" ;;"
    done
    echo "  esac"
    cat <<'BODY'
  if [[ " $values " == *" $prev "* ]]; then
    case $prev in
      --output) COMPREPLY=($(compgen -f -- "$cur")) ;;
      --output-dir) COMPREPLY=($(compgen -d -- "$cur")) ;;
      --tz) COMPREPLY=($(compgen -W "$(_tavren_cli_zones)" -- "$cur")) ;;
      *) COMPREPLY=() ;;
    esac
    return
  fi
  if [[ $cur == -* ]]; then
    COMPREPLY=($(compgen -W "$options" -- "$cur"))
  elif [[ $positional == @file ]]; then
    COMPREPLY=($(compgen -f -- "$cur"))
  elif [[ $positional == @zone ]]; then
    COMPREPLY=($(compgen -W "$(_tavren_cli_zones)" -- "$cur"))
  else
    COMPREPLY=($(compgen -W "$positional" -- "$cur"))
  fi
}
# Zone names as tavren-cli reads them, from the system's tz database.
_tavren_cli_zones() {
  awk '!/^#/ { print $3 }' /usr/share/zoneinfo/zone1970.tab 2>/dev/null
}
complete -o filenames -F _tavren_cli tavren-cli
BODY
  } >"$out"
}

# What a positional's value completes to: @file for a file (FILE, or a text
# that says it is one), @zone for a zone
# of the tz database, the words of "One of a, b, c", or nothing.
value_kind() {
  local name=$1 text=$2
  case $name in
    FILE) echo @file ;;
    *) if [[ $text == *" file"* || $text == "File"* ]]; then
         echo @file
       elif [[ $text == *Europe/Madrid* ]]; then
         echo @zone
       elif [[ $text == "One of "* ]]; then
         sed -e 's/^One of //' -e 's/,//g' -e 's/ or / /' <<<"$text"
       fi ;;
  esac
}

case $mode in
  man) man_page ;;
  completion) completion ;;
  *) echo "cli-docs.sh: unknown mode $mode" >&2; exit 2 ;;
esac
