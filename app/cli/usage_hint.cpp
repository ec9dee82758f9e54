/*
 * Turns a CLI11 parse error into a message that names the word at fault. UsageMessage first asks
 * whether a subcommand was recognised: if not, it judges the first argument, otherwise the options
 * of that subcommand. Unknown words go through NearestName for a suggestion, and cases without a
 * message of their own fall back to CLI11's text. Typed words pass through SafeText before they
 * are shown.
 */
#include "app/cli/usage_hint.h"

#include <algorithm>
#include <cstddef>

#include "app/settings_text.h"

namespace tavren {

namespace {

std::string_view WithoutDashes(std::string_view name) {
  // A word of dashes alone gives npos, which substr would reject with an exception; clamped to the
  // size, it gives an empty view.
  return name.substr(std::min(name.find_first_not_of('-'), name.size()));
}

std::vector<std::string> OptionNames(const CLI::App& command) {
  std::vector<std::string> names;
  for (const CLI::Option* option : command.get_options()) {
    for (const std::string& name : option->get_lnames()) names.push_back("--" + name);
    for (const std::string& name : option->get_snames()) names.push_back("-" + name);
  }
  return names;
}

std::vector<std::string> SubcommandNames(CLI::App& app) {
  std::vector<std::string> names;
  // With a filter CLI11 searches all the defined subcommands; without one it returns only those
  // found on the command line.
  for (const CLI::App* sub : app.get_subcommands([](CLI::App*) { return true; })) {
    names.push_back(sub->get_name());
  }
  return names;
}

std::string Joined(const std::vector<std::string>& words) {
  std::string text;
  for (const std::string& word : words) text += (text.empty() ? "" : ", ") + word;
  return text;
}

std::string WithSuggestion(std::string message, std::string_view word,
                           const std::vector<std::string>& candidates) {
  if (const std::optional<std::string> near = NearestName(word, candidates)) {
    message += "; did you mean " + *near + "?";
  }
  return message;
}

// An option given more often than it may be: CLI11 names only the count.
std::optional<std::string> RepeatedOption(const CLI::App& command) {
  for (const CLI::Option* option : command.get_options()) {
    // Only options that take one value and refuse repeats count here; others may rightly appear
    // several times.
    if (option->count() > 1 && option->get_multi_option_policy() == CLI::MultiOptionPolicy::Throw &&
        option->get_items_expected_max() == 1) {
      const std::string times =
          option->count() == 2 ? "twice" : std::to_string(option->count()) + " times";
      return option->get_name() + " is given " + times + "; give it once";
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> NearestName(std::string_view word,
                                       const std::vector<std::string>& candidates) {
  const std::string_view bare = WithoutDashes(word);
  const std::size_t allowed = bare.size() <= 4 ? 1 : 2;
  std::optional<std::string> best;
  // One more than allowed, so the strict comparison below accepts up to the allowed distance. On a
  // tie the earlier candidate stays.
  std::size_t bestDistance = allowed + 1;
  for (const std::string& candidate : candidates) {
    const std::size_t distance = EditDistance(bare, WithoutDashes(candidate));
    // The distance must also be less than the candidate's length, or every letter would be
    // replaced: "-x" is one edit from "-h" but no slip for it.
    if (distance < bestDistance && distance < WithoutDashes(candidate).size()) {
      best = candidate;
      bestDistance = distance;
    }
  }
  return best;
}

std::string HelpHint(CLI::App& app) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  if (chosen.empty()) return "Run tavren-cli --help for the subcommands.";
  return "Run tavren-cli " + chosen.front()->get_name() + " --help for its options.";
}

std::string UsageMessage(CLI::App& app, const CLI::ParseError& error,
                         const std::vector<std::string>& args) {
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  if (chosen.empty()) {
    // Also guards the calls to front() below, which need a non-empty list and word.
    if (args.empty() || args.front().empty()) return SafeText(error.what(), 0);
    const std::string& first = args.front();
    if (first.front() != '-') {
      return WithSuggestion("there is no subcommand " + SafeText(first), first,
                            SubcommandNames(app));
    }
    if (dynamic_cast<const CLI::RequiredError*>(&error) != nullptr) {
      return "a subcommand comes before " + SafeText(first) + ": one of " +
             Joined(SubcommandNames(app));
    }
    return SafeText(error.what(), 0);
  }
  const CLI::App& command = *chosen.front();
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&error) != nullptr) {
    // Other mismatches, such as a missing value, find no repeated option and fall through to
    // CLI11's text.
    if (const std::optional<std::string> repeated = RepeatedOption(command)) return *repeated;
  }
  if (dynamic_cast<const CLI::ExtrasError*>(&error) != nullptr) {
    for (const std::string& word : command.remaining()) {
      // Stray plain words and a lone "-" are no misspelt options, so they are passed over.
      if (word.size() < 2 || word.front() != '-') continue;
      // Drops an attached value: "--yaer=2024" is looked up as "--yaer".
      const std::string name = word.substr(0, word.find('='));
      return WithSuggestion(command.get_name() + " has no option " + SafeText(name), name,
                            OptionNames(command));
    }
  }
  // CLI11's own words, which may hold what was typed.
  return SafeText(error.what(), 0);
}

}  // namespace tavren
