#include "app/cli/cli_generate.h"

#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "app/cli/cli_commands.h"
#include "app/generation.h"
#include "app/program_folder.h"
#include "app/settings_text.h"
#include "app/zones/tz_rules.h"
#include "datafile/datafile.h"
#include "datafile/layout.h"

namespace tavren {

void AddBlockFlags(CLI::App& command, GenerateOptions& options) {
  command.add_flag("--no-sun", options.NoSun, "Leave out the sun block");
  command.add_flag("--no-dst", options.NoDst, "Leave out the daylight-saving block");
  command.add_flag("--no-signs", options.NoSigns, "Leave out the sign block");
  command.add_flag("--no-moon", options.NoMoon, "Write the Moon block without its daily lines");
}

void AddMethodOption(CLI::App& command, GenerateOptions& options) {
  command.add_option("--method", options.Method,
                     "reference (the default: the times of every earlier file) or precise (the "
                     "Sun and the Moon from the IAU's standard routines, in the same format)");
}

GenerationSettings SettingsFrom(const GenerateOptions& o, const GenerationSettings& defaults,
                                std::vector<std::string>& notes, const SettingNames& names) {
  GenerationSettings s = SettingsOfTexts(o, defaults, names);
  // A city stands for its zone and fills the place whatever it is; with a
  // zone beside it, the two must name one place.
  std::optional<std::string> zone = o.Tz;
  if (o.Place) {
    const std::string place(names.Place);
    if (o.Latitude || o.Longitude) {
      throw SettingsError({Setting::City, SettingPart::Whole, Reason::Described,
                           "the city gives the latitude and longitude; leave out " +
                               std::string(o.Latitude ? names.Latitude : names.Longitude)},
                          place);
    }
    try {
      zone = ZoneOfCity(*o.Place);
      if (o.Tz) {
        const std::optional<ZonePlace> given = PrincipalPlace(*o.Tz), city = PrincipalPlace(*zone);
        if (!given || !city || given->Latitude != city->Latitude ||
            given->Longitude != city->Longitude) {
          throw ZoneError(CityOfZone(*zone) + " is the principal city of " + *zone + ", not of " +
                          *o.Tz + ", which " + std::string(names.Tz) + " gives");
        }
      }
    } catch (const ZoneError& e) {
      throw ZoneError(Setting::City, place, e.what());
    }
  }
  // Last, so that it fills only what no option gave and sees the block choice.
  if (zone) {
    const ZoneFill fill{!o.Zone, !o.Dst1, !o.Dst2, !o.Latitude, !o.Longitude};
    try {
      for (std::string& note : ApplyZone(s, *zone, fill)) notes.push_back(std::move(note));
    } catch (const ZoneError& e) {
      throw ZoneError(o.Tz ? Setting::Tz : Setting::City, o.Tz ? names.Tz : names.Place, e.what());
    }
  }
  CheckSettings(s, o, names);
  return s;
}

void AddGenerateCommand(CLI::App& app, const CliStreams& streams) {
  struct Options {
    GenerateOptions Settings;
    std::optional<std::string> Output;
  };
  auto all = std::make_shared<Options>();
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
  cmd->add_option("--place", options->Place,
                  "A principal city of the tz database (zone1970.tab), such as Madrid or \"New "
                  "York\", in any case: fills --latitude and --longitude, and as --tz its zone "
                  "does --zone, --dst1 and --dst2 when not given");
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
    if (all->Output && all->Output->empty()) throw UsageError("--output: the path is empty");
    std::vector<std::string> tzNotes;
    const GenerationSettings settings =
        SettingsFrom(all->Settings, DefaultGenerationSettings(), tzNotes);
    for (const std::string& note : PlaceNotes(all->Settings))
      notes << "tavren-cli: " << note << "\n";
    for (const std::string& note : tzNotes) {
      notes << "tavren-cli: "
            << (all->Settings.Tz ? "--tz " + *all->Settings.Tz : "--place " + *all->Settings.Place)
            << ": " << note << "\n";
    }
    const SignFailureHandler onSignFailure = [&notes](const SignSearchFailure& failure) {
      notes << "tavren-cli: " << SignFailureNote(failure) << "\n";
    };
    const auto report = [&](const GenerationResult& result, std::ostream& out,
                            std::string_view prefix) {
      for (const std::string& warning : result.Warnings)
        notes << "tavren-cli: warning: " << warning << "\n";
      streams.err << notes.str();
      if (result.Sun) out << prefix << SunFitText(*result.Sun) << "\n";
    };
    if (all->Output == "-") {
      // The file alone on standard output, so that it can be piped; the
      // report goes to stderr with the notes.
      ValidateSettings(settings);
      DataFile file = DataFile::InMemory();
      const GenerationResult result = WriteDataFile(file, settings, onSignFailure);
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
      MakeDocumentsFolder(folder);
      output = folder.Folder / DataFileName;
      if (folder.UnusedProgramFolder && !documents.Note.empty())
        notes << "tavren-cli: " << documents.Note << "\n";
      if (const std::string note = DataFolderNote(folder); !note.empty())
        notes << "tavren-cli: " << note << "\n";
    }
    const GenerationResult result = RunGeneration(settings, output, onSignFailure);
    streams.out << output.string() << "\n";
    report(result, streams.out, "");
  });
}

}  // namespace tavren
