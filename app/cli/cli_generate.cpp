/*
 * Defines the generate command and the steps that turn its options into checked settings and a
 * written data file. SettingsFrom reads the option texts over the defaults, then looks up a named
 * town, then lets the zone fill what no option gave, and checks the result last. The callback
 * collects remarks along the way and writes either to a file or, for "-", to standard output. The
 * town lookup and the option helpers are separate functions that take the option set or the
 * setting's name from their caller.
 */
#include "app/cli/cli_generate.h"

#include <cstdlib>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/cli/cli_commands.h"
#include "app/generation.h"
#include "app/places/built_in_places.h"
#include "app/program_folder.h"
#include "app/settings_text.h"
#include "app/zones/tz_rules.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"

namespace tavren {

// The flags are bound to fields of `options`, so that object must live until parsing is over. They
// state what to leave out: a command line without them keeps all the blocks.
void AddBlockFlags(CLI::App& command, GenerateOptions& options) {
  command.add_flag("--no-sun", options.NoSun, "Leave out the sun block");
  command.add_flag("--no-dst", options.NoDst, "Leave out the daylight-saving block");
  command.add_flag("--no-signs", options.NoSigns, "Leave out the sign block");
  command.add_flag("--no-moon", options.NoMoon, "Write the Moon block without its daily lines");
}

// Stores the text only; a wrong method name isn't refused here.
void AddMethodOption(CLI::App& command, GenerateOptions& options) {
  command.add_option("--method", options.Method,
                     "reference (the default: the times of every earlier file) or precise (the "
                     "Sun and the Moon from the IAU's standard routines, in the same format)");
}

// Doesn't return. Callers depend on that: FindTown reads the first town straight after the check.
// `setting` is the name the user knows the option by.
void RefusePlace(std::string_view setting, const std::string& problem) {
  throw SettingsError({Setting::City, SettingPart::Whole, Reason::Described, problem}, setting);
}

// Any outcome other than Found ends in an exception, so a returned town is a real match. Its
// description is the first note, so the user can see which place was taken.
NamedTown FindTown(std::string_view text, std::string_view setting) {
  const PlaceLookup found = BuiltInPlaces().Find(text);
  if (found.Result != PlaceLookup::Outcome::Found) {
    RefusePlace(setting, PlaceRefusal(found));
  }
  NamedTown named{found.Towns.front(), {DescribeTown(found.Towns.front())}};
  // Added only when the lookup has something to say about other matches; an empty note would print
  // as a bare prefix.
  if (std::string note = AmbiguityNote(found); !note.empty())
    named.Notes.push_back(std::move(note));
  return named;
}

// Writes the town's position into the caller's latitude and longitude texts, as if the user had
// typed them. Without a place it returns nothing and leaves both untouched.
std::optional<Town> PlaceOption(const std::optional<std::string>& place,
                                std::optional<std::string>& latitude,
                                std::optional<std::string>& longitude, std::ostream& err) {
  if (!place) return std::nullopt;
  // Either coordinate conflicts with a town. When both are given, the message names --latitude.
  if (latitude || longitude) {
    RefusePlace("--place", std::string("the town gives the latitude and longitude; leave out ") +
                               (latitude ? "--latitude" : "--longitude"));
  }
  const NamedTown named = FindTown(*place, "--place");
  // The sign becomes the letter, so the split works on the absolute value: -754 arc minutes is
  // 754, or 12 degrees 34 minutes, and reads "12 34 S". Zero takes the positive letter.
  const auto text = [](Int16 arcMinutes, char positive, char negative) {
    const DegreesMinutes dm = SplitArcMinutes(static_cast<Int16>(std::abs(arcMinutes)));
    return std::to_string(dm.Degrees) + " " + std::to_string(dm.Minutes) + " " +
           (arcMinutes < 0 ? negative : positive);
  };
  const tavren::Place where = named.Found.Where();
  latitude = text(where.Latitude, 'N', 'S');
  longitude = text(where.Longitude, 'E', 'W');
  for (const std::string& note : named.Notes)
    err << "tavren-cli: --place " << *place << ": " << note << "\n";
  return named.Found;
}

// Builds the settings in an order that matters: option texts, town, zone, check. Notes on the town
// and the zone go to `notes`; `placeNotes` is handed on to SettingsOfTexts. `names` supplies the
// wording for errors, so they speak of the caller's own options.
GenerationSettings SettingsFrom(const GenerateOptions& o, const GenerationSettings& defaults,
                                std::vector<std::string>& notes, const SettingNames& names,
                                std::vector<std::string>* placeNotes) {
  GenerationSettings s = SettingsOfTexts(o, defaults, names, placeNotes);
  // A town stands for its place and its zone; with a zone beside it, the two
  // must agree.
  std::optional<std::string> zone = o.Tz;
  if (o.Place) {
    const std::string place(names.Place);
    if (o.Latitude || o.Longitude) {
      RefusePlace(place, "the town gives the latitude and longitude; leave out " +
                             std::string(o.Latitude ? names.Latitude : names.Longitude));
    }
    NamedTown named = FindTown(*o.Place, place);
    const Town& town = named.Found;
    // SameZone decides, not a comparison of the two texts. Once they agree, the town's zone is the
    // one used below.
    if (o.Tz && !SameZone(*o.Tz, town.Zone)) {
      RefusePlace(place, TownLabel(town) + " lies in " + town.Zone + ", not in " + *o.Tz +
                             ", which " + std::string(names.Tz) + " gives");
    }
    s.Place = town.Where();
    for (std::string& note : named.Notes) notes.push_back(std::move(note));
    zone = town.Zone;
  }
  // Last, so that it fills only what no option gave and sees the block choice.
  if (zone) {
    // A true flag lets the zone fill that setting. With --tz and --latitude alone, the longitude
    // is still filled but the latitude stays. A named town has already set the place, so neither
    // coordinate may be replaced.
    const bool fillPlace = !o.Place;
    const ZoneFill fill{!o.Zone, !o.Dst1, !o.Dst2, fillPlace && !o.Latitude,
                        fillPlace && !o.Longitude};
    try {
      for (std::string& note : ApplyZone(s, *zone, fill)) notes.push_back(std::move(note));
    } catch (const ZoneError& e) {
      // Thrown again under the option the zone came from: the tz option if given, otherwise the
      // town.
      throw ZoneError(o.Tz ? Setting::Tz : Setting::City, o.Tz ? names.Tz : names.Place, e.what());
    }
  }
  // Runs after the town and the zone have had their say, so it judges the final values.
  CheckSettings(s, o, names);
  return s;
}

void AddGenerateCommand(CLI::App& app, const CliStreams& streams) {
  struct Options {
    GenerateOptions Settings;
    // Optional, so that no --output (use the default folder) differs from an empty path, which is
    // refused.
    std::optional<std::string> Output;
  };
  auto all = std::make_shared<Options>();
  // A shorthand for the set-up below. The callback captures `all` instead, since only the shared
  // pointer keeps the bound fields alive until the run.
  GenerateOptions* const options = &all->Settings;
  CLI::App* cmd =
      app.add_subcommand("generate", "Write the data file, as the window's Generate button does");
  cmd->add_option("--latitude", options->Latitude,
                  "The place's latitude (default \"41 23 N\"): " + LatitudeForms());
  cmd->add_option("--longitude", options->Longitude,
                  "The place's longitude (default \"2 11 E\"): " + LongitudeForms());
  cmd->add_option("--zone", options->Zone, "Whole hours east of UT (default +1)");
  cmd->add_option("--from", options->From, "First day, 2024-12-21 or 21-Dec-2024 (default today)");
  cmd->add_option("--to", options->To, "Last day (default one year after --from)");
  cmd->add_option("--dst1", options->Dst1,
                  "First rule row (default \"Last Sunday of March at 02:00 is 03:00\")");
  cmd->add_option("--dst2", options->Dst2,
                  "Second rule row (default \"Last Sunday of October at 03:00 is 02:00\")");
  cmd->add_option("--tz", options->Tz,
                  "Zone of the tz database, such as Europe/Madrid: fills --zone, --dst1, --dst2 "
                  "and the place (its principal city) that are not given, from the year of --from");
  cmd->add_option("--place", options->Place, PlaceOptionHelp);
  AddMethodOption(*cmd, *options);
  AddBlockFlags(*cmd, *options);
  cmd->add_option(
      "--output", all->Output,
      std::string("File to write, - for standard output (default ") + std::string(DataFileName) +
          " beside the program, or in the documents folder when the program's folder is not "
          "writable or Tavren is installed there)");
  cmd->footer(
      DataFolderHelp("Without --output, " + std::string(DataFileName) + " goes") + "\n" +
      Examples(
          {"tavren-cli generate --latitude \"60 10 N\" --longitude \"24 56 E\" --zone +2 "
           "--from 2025-01-01 --output ZAstro1.txt",
           "tavren-cli generate --tz Europe/Madrid --method precise --from 2025-01-01 --output "
           "precise.txt"}));
  cmd->callback([all, streams] {
    // The notes wait for the run, so that a refused or failed run prints its error alone.
    std::ostringstream notes;
    // Checked before any work, because an empty path counts as given and would otherwise skip the
    // default folder.
    if (all->Output && all->Output->empty()) throw UsageError("--output: the path is empty");
    std::vector<std::string> tzNotes, placeNotes;
    const GenerationSettings settings =
        SettingsFrom(all->Settings, DefaultGenerationSettings(), tzNotes, {}, &placeNotes);
    for (const std::string& note : placeNotes) notes << "tavren-cli: " << note << "\n";
    for (const std::string& note : tzNotes) {
      // These notes arise only from a town or a zone, so without --place there is a --tz, and
      // reading it is valid.
      notes << "tavren-cli: "
            << (all->Settings.Place ? "--place " + *all->Settings.Place
                                    : "--tz " + *all->Settings.Tz)
            << ": " << note << "\n";
    }
    // Adds the result's remarks to the waiting notes and prints them all to stderr. The sun fit
    // goes to `out`, which the caller picks, and is left out when the result has none.
    const auto report = [&](const GenerationResult& result, std::ostream& out,
                            std::string_view prefix) {
      for (const SignSearchFailure& failure : result.SignFailures)
        notes << "tavren-cli: " << SignFailureNote(failure) << "\n";
      for (const std::string& warning : WarningsWithRemedy(result, "--method precise"))
        notes << "tavren-cli: warning: " << warning << "\n";
      streams.err << notes.str();
      if (result.Sun) out << prefix << SunFitText(*result.Sun) << "\n";
    };
    if (all->Output == "-") {
      // The file alone on standard output, so that it can be piped; the
      // report goes to stderr with the notes.
      ValidateSettings(settings);
      // Built in memory first, so a failure while generating leaves standard output empty instead
      // of holding half a file.
      DataFile file = DataFile::InMemory();
      const GenerationResult result = WriteDataFile(file, settings);
      // The flush pushes the bytes out now; without it a failed write might not show in the
      // stream's state checked next.
      streams.out << file.Contents() << std::flush;
      if (!streams.out) throw std::runtime_error("--output -: cannot write to standard output");
      report(result, streams.err, "tavren-cli: ");
      return;
    }
    std::filesystem::path output;
    if (all->Output) {
      output = *all->Output;
    } else {
      const DocumentsFolder documents = UserDocumentsFolder();
      const DataFolder folder = DefaultDataFolder(documents.Folder);
      // The folder has to be in place before RunGeneration is given a path inside it.
      MakeDocumentsFolder(folder);
      output = folder.Folder / DataFileName;
      // The remark on the documents folder matters only when the program's own folder was passed
      // over.
      if (folder.UnusedProgramFolder && !documents.Note.empty())
        notes << "tavren-cli: " << documents.Note << "\n";
      if (const std::string note = DataFolderNote(folder); !note.empty())
        notes << "tavren-cli: " << note << "\n";
    }
    const GenerationResult result = RunGeneration(settings, output);
    // Printed only once the run has succeeded, so the path on standard output names a file that
    // was written.
    streams.out << output.string() << "\n";
    report(result, streams.out, "");
  });
}

}  // namespace tavren
