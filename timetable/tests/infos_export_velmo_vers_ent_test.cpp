/*
 * Checks the state behind the automatic export settings and the maker that opens them. ExportState
 * starts a test server with a JSON description of a base, builds TInfosExportVelmoVersENTAS over
 * its model, and compares both the answers and the calls the server recorded. Demarrer must
 * therefore run before etat is used. The maker's tests cover its two outcomes: a message when it
 * has no displayer, or the export handed to the displayer it was given.
 */
#include "timetable/infos_export_velmo_vers_ent.h"

#include "testing/application_essai.h"
#include "testing/modele_publication_essai.h"
#include "timetable/partenaires_export_ent.h"

#include <gtest/gtest.h>

#include <QJsonArray>

namespace orvane {
namespace {

// For each kind the banner offers, the configuration, not in this
// console, says so under the export's title, once.
TEST(InfosExportVelmoVersENTAS, EachKindSaysItsSettingsAreNotAvailableUnderItsTitle) {
  // Made without a displayer, so ConfigurerExport has nothing to open and can only report; the
  // null model is enough for that.
  const IPtr<IExportAutomatiseAS> maker(Creer<TExportAutomatiseAS>());
  const struct {
    TypeExportGenre genre;
    QString titre;
  } cas[] = {
      {TypeExportGenre::ExportENT, u"Export automatisé vers l'ENT"_qs},
      {TypeExportGenre::Brelcam, u"Transfert automatisé vers Brelcam"_qs},
      {TypeExportGenre::Brelcam2012, u"Export automatisé vers les autres versions de Brelcam"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(static_cast<int>(c.genre));
    // Created anew for each kind, so that the list compared below holds the messages of a single
    // call and a second message would show.
    test::TMessagesProgramme messages;
    maker->ConfigurerExport(nullptr, c.genre);
    EXPECT_EQ(messages->Messages,
              QStringList{u"0|"_qs + c.titre +
                          u"|Les paramètres de cet export ne sont pas disponibles dans cette console."_qs});
  }
}

// The export state against the test server, in process and as the program.
class ExportState : public testing::TestWithParam<test::TypeLancementServeurEssai> {
 protected:
  // Returns void because the ASSERT macros need it. A fatal failure here leaves only this method,
  // so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test before it uses a null etat.
  void Demarrer(const QJsonObject& tacheAuto, TypeExportGenre genre = TypeExportGenre::Brelcam) {
    essai = std::make_unique<test::TModelePublicationEssai>(GetParam(), QString::fromUtf8(OV_SERVEUR_ESSAI));
    QString erreur;
    ASSERT_TRUE(essai->DemarrerAvec({u"parametres_tache_auto"_qs}, {{u"parametres_tache_auto"_qs, tacheAuto}}, erreur))
        << erreur.toStdString();
    // Built last, since it takes the model of the server just started. The genre given here is the
    // one whose settings the calls without a genre read and write.
    etat = Creer<TInfosExportVelmoVersENTAS>(essai->Modele(), genre);
  }
  // The server's calls as "method:etablissement/genre/subject-or-partner".
  QStringList Appels() const {
    // Only the ten methods named here are kept, so other traffic with the server does not disturb
    // the comparison. A call without a genre is written as its bare name. Subject and partner can
    // be joined without a separator: the one a call lacks adds an empty string.
    QStringList r;
    for (const QJsonObject& a : essai->Appels(
             {u"LireInfosBasePourExportAuto"_qs, u"LireDeclencheurAuto"_qs, u"ModifierDeclencheurAuto"_qs,
              u"LireInfosEtablissementBaseNumero"_qs, u"ModifierInfosEtablissementBaseNumero"_qs,
              u"LireListeNumeroEtablissementsBase"_qs, u"RechercherSocleENTActif"_qs,
              u"LireInformationSoclePourEtablissements"_qs, u"ActivationExportPossible"_qs, u"EstUneBaseClient"_qs}))
      r << a.value(u"methode"_qs).toString() +
               (a.contains(u"genre"_qs) ? u':' + QString::number(a.value(u"etablissement"_qs).toInt()) + u'/' +
                                              QString::number(a.value(u"genre"_qs).toInt()) + u'/' +
                                              a.value(u"sujet"_qs).toString() + a.value(u"partenaire"_qs).toString()
                                        : QString());
    return r;
  }
  void TearDown() override {
    // Released before the server's fixture, because it was built over the model that the fixture
    // owns.
    etat = nullptr;
    essai.reset();
  }

  // Declared before etat, so that even without TearDown it would be destroyed after it, members
  // going in reverse order.
  std::unique_ptr<test::TModelePublicationEssai> essai;
  IPtr<IExportVelmoVersENT_Kel> etat;
};

// Establishments are numbered from 1 in the order of the array, so the principal, 2, is "Lycée A".
// The refusals of the platform and of the activation are deliberate: they give answers that differ
// from a plain success.
const QJsonObject kDeuxEtablissements{
    {u"principal"_qs, 2},
    {u"rne"_qs, u"0750001A"_qs},
    {u"etablissements"_qs, QJsonArray{u"Collège B"_qs, u"Lycée A (0750001A)"_qs}},
    {u"socle_actif"_qs, u"KOSMOS"_qs},
    {u"socle"_qs, QJsonObject{{u"autorisation"_qs, false}, {u"url"_qs, u"https://ent"_qs}}},
    {u"activation"_qs,
     QJsonObject{{u"possible"_qs, false}, {u"titre"_qs, u"Export"_qs}, {u"message"_qs, u"Pas de licence"_qs}}}};

// Runs through the operations in a fixed order, then compares the whole list of calls at the end.
// Adding, removing or moving an operation here changes that list too.
TEST_P(ExportState, OperationsEtLeursAppels) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(kDeuxEtablissements));
  EXPECT_EQ(etat->GetNumeroEtablissementPrincipal(), 2u);
  EXPECT_TRUE(etat->RNEEtablissementPrincipalRenseigne());
  EXPECT_EQ(etat->GetModeProduit(), 0);
  EXPECT_EQ(etat->GetSujet(), u"ClientServeur"_qs);
  EXPECT_FALSE(etat->AvecDeclenchementSurFermetureOuEnregistrement());
  EXPECT_FALSE(etat->PermetVelmoALaSemaine(u"KOSMOS"_qs));
  EXPECT_EQ(etat->LireListeNumerosEtablissements(), (std::vector<uint32_t>{1, 2}));
  // Recorded with the subject "Aucun", unlike the later reads of the same record, which carry
  // "ClientServeur".
  EXPECT_EQ(etat->LireNomEtablissement(2), u"Lycée A (0750001A)"_qs);

  // A trigger written then read back under the Brelcam subject.
  TypeDeclencheurTacheAuto d{};
  d.Actif = true;
  d.Frequence = TypeFrequenceImportExport::FE_IntervalleRegulier;
  d.DateOuHeure = 0.5;
  d.Intervalle = 60;
  EXPECT_TRUE(etat->ModifierDeclencheurClientServeur(2, d));
  const TypeDeclencheurTacheAuto lu = etat->LireDeclencheurClientServeur(2);
  EXPECT_TRUE(lu.Actif);
  EXPECT_EQ(lu.Intervalle, 60);
  EXPECT_DOUBLE_EQ(lu.DateOuHeure, 0.5);

  // Settings written through a read of the record, kept with its name.
  TypeExportationNewPourENT e = etat->LireExportationClientServeur(2);
  e.ExportActif = true;
  e.TousEtabsEnsembles = true;
  // Costs two calls, a read of the record followed by its write; ModifierHebergementOuChemin does
  // the same.
  EXPECT_TRUE(etat->ModifierExportationClientServeur(2, e));
  // Needs the list of establishments as well as the record, hence two calls for one answer.
  EXPECT_TRUE(etat->TousEtabsEnsembles(TypeExportGenre::Brelcam));

  // Hosting number and folder share the record of genre 10 (11 for 11 and 13).
  EXPECT_TRUE(etat->ModifierHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge, u"H123"_qs));
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge), u"H123"_qs);
  EXPECT_TRUE(etat->ModifierHebergementOuChemin(2, TypeExportGenre::Brelcam, u"C:\\Export"_qs));
  // The record keeps one of the two: writing the folder has emptied the hosting number "H123".
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::BrelcamHeberge), QString());
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::Brelcam), u"C:\\Export"_qs);
  // Goes to the record of genre 11, which nothing has written, so the folder stored under 10 does
  // not appear.
  EXPECT_EQ(etat->LireHebergementOuChemin(2, TypeExportGenre::Brelcam2012Heberge), QString());

  // The platform's answer: authorised not, so not authorised.
  TypeInformationsSocleENT infos;
  QString message = u"ancien"_qs;
  EXPECT_EQ(etat->LireInformationSocle(u"KOSMOS"_qs, true, infos, message), TypeErreurExportENT::EEE_ENTNonAutorise);
  EXPECT_EQ(infos.URLParDefaut, u"https://ent"_qs);
  EXPECT_EQ(etat->LireSocleENTActif(TypeExportTache::Automatique), u"KOSMOS"_qs);
  QString titre;
  // Replaces both texts with the server's own, which explain the refusal.
  EXPECT_FALSE(etat->ActivationExportPossible(titre, message));
  EXPECT_EQ(titre + u'|' + message, u"Export|Pas de licence"_qs);
  EXPECT_FALSE(etat->EstUneBaseClient());
  // Depends on the country alone and adds no call to the list below.
  EXPECT_EQ(etat->LireListeSoclesENT(), SoclesENTDuPays(FRANCE));

  // Order and repetition both count, so a read answered from memory would fail here as surely as
  // an extra one. The principal's number and its RNE share the single LireInfosBasePourExportAuto
  // at the top, while the list of establishments is asked for again each time it is needed.
  EXPECT_EQ(Appels(), (QStringList{u"LireInfosBasePourExportAuto"_qs,
                                   u"LireListeNumeroEtablissementsBase"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/Aucun"_qs,
                                   u"ModifierDeclencheurAuto:2/10/ClientServeur"_qs,
                                   u"LireDeclencheurAuto:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"ModifierInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireListeNumeroEtablissementsBase"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"ModifierInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"ModifierInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/10/ClientServeur"_qs,
                                   u"LireInfosEtablissementBaseNumero:2/11/ClientServeur"_qs,
                                   u"LireListeNumeroEtablissementsBase"_qs,
                                   u"LireInformationSoclePourEtablissements"_qs,
                                   u"RechercherSocleENTActif"_qs,
                                   u"ActivationExportPossible"_qs,
                                   u"EstUneBaseClient"_qs}));
}

// The flag is written as true and still reads false, since there is a single establishment to
// group. With no "rne" in the description, the principal's RNE also counts as not filled in.
TEST_P(ExportState, UnSeulEtablissementNEstJamaisEnsemble) {
  ASSERT_NO_FATAL_FAILURE(Demarrer({{u"principal"_qs, 1}, {u"etablissements"_qs, QJsonArray{u"Lycée A"_qs}}}));
  TypeExportationNewPourENT e{};
  e.TousEtabsEnsembles = true;
  ASSERT_TRUE(etat->ModifierExportationClientServeur(1, e));
  EXPECT_FALSE(etat->TousEtabsEnsembles(TypeExportGenre::Brelcam));
  EXPECT_FALSE(etat->RNEEtablissementPrincipalRenseigne());
}

// A server whose calls fail: reads pass the failure on, writes answer
// false, with the two reads that answer a default.
TEST_P(ExportState, ServeurInjoignable) {
  QJsonObject s = kDeuxEtablissements;
  // The server fails the methods named under "refus" and answers the others normally.
  s.insert(u"refus"_qs,
           QJsonArray{u"LireDeclencheurAuto"_qs, u"ModifierDeclencheurAuto"_qs, u"LireInfosEtablissementBaseNumero"_qs,
                      u"RechercherSocleENTActif"_qs, u"EstUneBaseClient"_qs, u"ActivationExportPossible"_qs,
                      u"LireListeNumeroEtablissementsBase"_qs});
  // Opened for ExportENT, whose triggers are found by partner, here KOSMOS, rather than under the
  // client-server subject.
  ASSERT_NO_FATAL_FAILURE(Demarrer(s, TypeExportGenre::ExportENT));
  EXPECT_ANY_THROW(etat->LireDeclencheur(1, u"KOSMOS"_qs));
  EXPECT_FALSE(etat->ModifierDeclencheur(1, u"KOSMOS"_qs, {}));
  // Throws where the trigger's write answers false: the write itself is not refused, but the read
  // that comes before it is, and that failure passes through.
  EXPECT_ANY_THROW(etat->ModifierExportation(1, {}));
  EXPECT_ANY_THROW(etat->LireListeNumerosEtablissements());
  // These two answer a default instead of throwing: no platform, and true for a client base, the
  // opposite of what the working server says.
  EXPECT_EQ(etat->LireSocleENTActif(TypeExportTache::Automatique), u"Aucun"_qs);
  EXPECT_TRUE(etat->EstUneBaseClient());
  // Filled beforehand to show that a failed call empties both texts rather than leaving old ones
  // in place.
  QString titre = u"x"_qs, message = u"y"_qs;
  EXPECT_FALSE(etat->ActivationExportPossible(titre, message));
  EXPECT_TRUE(titre.isEmpty() && message.isEmpty());
}

// The maker hands every genre's export to its displayer, over the served
// base's settings of that genre, with no message.
TEST_P(ExportState, LeDialogueDeLExportENT) {
  ASSERT_NO_FATAL_FAILURE(Demarrer(kDeuxEtablissements));
  // The displayer captures these two by reference, so they are declared before the maker and
  // outlive it.
  QList<TypeExportGenre> affiches;
  QString socle;
  const IPtr<IExportAutomatiseAS> maker(Creer<TExportAutomatiseAS>([&](TInfosExportVelmoVersENTAS* infos) {
    affiches << infos->Genre();
    socle = infos->LireSocleENTActif(TypeExportTache::Automatique);
  }));
  test::TMessagesProgramme messages;
  maker->ConfigurerExport(essai->Modele(), TypeExportGenre::ExportENT);
  maker->ConfigurerExport(essai->Modele(), TypeExportGenre::Brelcam);
  // The list shows one display per call, in order, each with the genre asked for. The platform is
  // overwritten each time, so the value checked below comes from the second call.
  EXPECT_EQ(affiches, (QList<TypeExportGenre>{TypeExportGenre::ExportENT, TypeExportGenre::Brelcam}));
  EXPECT_EQ(socle, u"KOSMOS"_qs);
  EXPECT_TRUE(messages->Messages.isEmpty());
}

// Runs each TEST_P above once per way of launching the server. The last argument names the variant
// in the test's name, so the names it returns must be distinct.
INSTANTIATE_TEST_SUITE_P(Lancements, ExportState, testing::ValuesIn(test::kLancementsServeurEssai),
                         [](const testing::TestParamInfo<test::TypeLancementServeurEssai>& info) {
                           return test::NomLancementServeurEssai(info.param);
                         });

}  // namespace
}  // namespace orvane
