// Paints the title sequence's art: the day and night pictures of the valley,
// the logo, the moon, the sleigh frames, the script lettering and the
// nightfall scene's sky table. Run from the repository root (tools/make-art
// does); every picture is rewritten under assets/title/, or under the title
// folder of the assets folder given as the argument. The hand-made pixel
// maps in that folder (sleigh.txt, lettering-ampersand.txt,
// lettering-glints.txt) are read, never written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "paint_title/title.h"

namespace {

void WriteTable(const std::string& path, const std::vector<int>& numbers, int perLine) {
    std::ofstream out(path);
    for (size_t i = 0; i < numbers.size(); ++i)
        out << numbers[i] << ((i + 1) % size_t(perLine) == 0 ? "\n" : ",");
    if (!out) throw std::runtime_error(path + ": cannot be written");
    std::printf("%s: %zu numbers\n", path.c_str(), numbers.size());
}

void Paint(const std::string& assets, const std::string&) {
    const std::string dir = assets + "/title/";
    std::filesystem::create_directories(dir);
    const art::Palette day = title::DayPalette();
    art::IndexedImage dayPicture = title::PaintDay(day);
    art::SaveAndReport(dir + "day.png", dayPicture);
    art::SaveAndReport(dir + "night.png", title::PaintNight(dayPicture, title::NightPalette(day)));
    art::SaveAndReport(dir + "logo.png", title::PaintLogo(day));
    art::SaveAndReport(dir + "moon.png", title::PaintMoon(day));
    art::SaveAndReport(dir + "sleigh.png", title::PaintSleigh(day, dir + "sleigh.txt"));
    art::SaveAndReport(
        dir + "lettering.png",
        title::PaintLettering(day, dir + "lettering-ampersand.txt", dir + "lettering-glints.txt"));
    // One line per row of the table: the 29 sky entries' red, green, blue.
    WriteTable(dir + "dusk-sky.txt", title::DuskSkyTable(day), 3 * title::SkyCount);
}

} // namespace

int main(int argc, char** argv) {
    return art::RunGenerator("paint_title", argc, argv, Paint);
}
