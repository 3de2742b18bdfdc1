/*
 * Checks the frame that holds the switch, first start time and period of an automatic export. The
 * frame talks to its host through two callbacks: one asks leave before the user's tick takes
 * effect, the other reports a change the user made. Values set by code go in silently, so a host
 * can load stored settings without marking them as modified.
 */
#include "timetable/ecrans/frame_parametres_auto.h"

#include "foundation/values/custom_time.h"
#include "ui/controls/case_a_cocher.h"
#include "ui/controls/combo_box.h"
#include "ui/controls/controles_skin.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

// gtest builds a new fixture for each test, so the counter and the list of requests start empty.
// Initialiser runs in the constructor's body, once the members its callbacks touch exist.
class FrameParametresAuto : public testing::Test {
 protected:
  FrameParametresAuto() {
    frame.Initialiser([this] { ++modifications; },
                      [this](bool actif) {
                        demandes << actif;
                        return autoriser;
                      });
  }
  TFrameNewParametresAuto frame;
  int modifications = 0;
  bool autoriser = true;
  QList<bool> demandes;
};

TEST_F(FrameParametresAuto, InitialiseSurVingtQuatreHeures) {
  EXPECT_EQ(frame.CheckBoxActiver()->Caption(), u"Activer l'export automatique"_qs);
  EXPECT_EQ(frame.LblDeclencherA()->Caption(), u"Premier déclenchement à :"_qs);
  EXPECT_EQ(frame.LblRepetitionToutesLes()->Caption(), u"répétition toutes les :"_qs);
  // Three periods under an hour, the hours 1 to 12, then 24: 3 + 12 + 1 = 16. The loop below
  // indexes the expected list up to that count.
  ASSERT_EQ(frame.CBFrequence()->count(), 16);
  const QStringList attendus = {u"5 minutes"_qs, u"1/4 d'heure"_qs, u"1/2 heure"_qs, u"1 heure"_qs,
                                u"2 heures"_qs,  u"3 heures"_qs,    u"4 heures"_qs,  u"5 heures"_qs,
                                u"6 heures"_qs,  u"7 heures"_qs,    u"8 heures"_qs,  u"9 heures"_qs,
                                u"10 heures"_qs, u"11 heures"_qs,   u"12 heures"_qs, u"24 heures"_qs};
  for (int i = 0; i < 16; ++i) EXPECT_EQ(frame.CBFrequence()->itemText(i), attendus[i]) << i;
  EXPECT_EQ(frame.CBFrequence()->currentText(), u"24 heures"_qs);
  EXPECT_EQ(frame.GetIntervalle(), 1440);
  EXPECT_FALSE(frame.PanelHeureExport()->isEnabled());
}

// Stored values → what is shown → what the host reads back.
TEST_F(FrameParametresAuto, ValeursAfficheesEtRelues) {
  struct Cas {
    int32_t minutes;
    QString libelle;
    int32_t relu;
  };
  // A period absent from the list falls back to 24 hours, so 90 and 0 both read back as 1440 and
  // the stored number is lost.
  const std::vector<Cas> table = {{5, u"5 minutes"_qs, 5},     {15, u"1/4 d'heure"_qs, 15}, {120, u"2 heures"_qs, 120},
                                  {720, u"12 heures"_qs, 720}, {90, u"24 heures"_qs, 1440}, {0, u"24 heures"_qs, 1440}};
  for (const Cas& c : table) {
    frame.SetIntervalle(c.minutes);
    EXPECT_EQ(frame.CBFrequence()->currentText(), c.libelle) << c.minutes;
    EXPECT_EQ(frame.GetIntervalle(), c.relu) << c.minutes;
  }
  EXPECT_EQ(modifications, 0);
  // Valid indexes run from 0 to 15; just outside on either side gives a day.
  for (const int32_t e : {-1, 16}) EXPECT_EQ(MinutesDeFrequence(e), 1440);

  // A date with 18:00, edited to 07:30: the date part goes.
  frame.SetHeure(2.75);
  // Written with the configured time separator.
  EXPECT_EQ(frame.PanelHeureExport()->Text(), TCustomTime::FormatHeure(0.75));
  // 2.75 is day 2 plus three quarters of a day, and 0.75 × 24 = 18 hours.
  EXPECT_TRUE(frame.PanelHeureExport()->Text().startsWith(u"18"_qs));
  double propose = -1;
  // Replaces the time entry. The hook receives the current time, overwrites it with 7.5 / 24 =
  // 0.3125, and supplies the text the panel then shows; true accepts the entry.
  frame.SaisirHeure = [&](TOvPanelEdit*, TypeDuree& heure, QString& texte) {
    propose = heure;
    heure = 7.5 / 24;
    texte = u"07:30"_qs;
    return true;
  };
  frame.PanelHeureExportClick();
  EXPECT_DOUBLE_EQ(propose, 0.75);
  EXPECT_DOUBLE_EQ(frame.Heure(), 0.3125);
  EXPECT_EQ(frame.PanelHeureExport()->Text(), u"07:30"_qs);
  EXPECT_EQ(modifications, 1);
}

TEST_F(FrameParametresAuto, ActivationDemandeeAuParent) {
  frame.SetActif(true);
  EXPECT_TRUE(frame.Actif());
  EXPECT_TRUE(frame.CBFrequence()->isEnabled());
  EXPECT_EQ(modifications, 0);
  // Refused: the box keeps its state and the host hears nothing.
  autoriser = false;
  frame.CheckBoxActiver()->click();
  EXPECT_TRUE(frame.CheckBoxActiver()->Checked());
  EXPECT_TRUE(frame.Actif());
  // The callback is given the state being asked for, not the current one. SetActif(true) above did
  // not ask, so this is the sole request.
  EXPECT_EQ(demandes, QList<bool>{false});
  EXPECT_EQ(modifications, 0);
  // Agreed: the change is the host's.
  autoriser = true;
  frame.CheckBoxActiver()->click();
  EXPECT_FALSE(frame.Actif());
  EXPECT_FALSE(frame.PanelHeureExport()->isEnabled());
  EXPECT_EQ(modifications, 1);
  // A period chosen in the list.
  frame.CheckBoxActiver()->click();
  frame.CBFrequence()->setCurrentIndex(3);
  EXPECT_EQ(frame.GetIntervalle(), 60);
  // Untick, tick again, then the choice of index 3 ("1 heure"): three changes by the user.
  EXPECT_EQ(modifications, 3);
  // Disabled switch: time and period off even while ticked.
  frame.Activer(false);
  EXPECT_TRUE(frame.CheckBoxActiver()->Checked());
  EXPECT_FALSE(frame.PanelHeureExport()->isEnabled());
  EXPECT_FALSE(frame.CBFrequence()->isEnabled());
}

}  // namespace
}  // namespace orvane
