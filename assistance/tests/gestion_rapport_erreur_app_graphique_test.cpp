/*
 * Checks how exceptions become messages, dialogs and posted error reports. The graphical cases
 * pass an exception to TraiterException while AffichageEssai stands in for the windows and records
 * them in order; a simulated click on the button leads to the comment memo and then to a post,
 * which is read back from the loopback server. The fixture points the options' test address at
 * "/rapport" and the manager's own destination at "/editeur", so the path of a request tells which
 * address was used. Options and window callbacks are program-wide, so what replaces them must put
 * the former ones back.
 */
#include "assistance/gestion_rapport_erreur_app_graphique.h"

#include "application/parametres/options_orvane.h"
#include "foundation/base/exceptions.h"
#include "foundation/text/chaines.h"
#include "testing/information_application_essai.h"
#include "testing/pool_http_essai.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace orvane {
namespace {

// The console's makers: the error-report manager, and the static choice of
// the support-mail method installed program-wide with the console's value.
TEST(GestionRapportErreur, CreationsPourLaConsole) {
  // Starts with no makers at all, so the two checked below can only come from the call that
  // installs them.
  TypeCreationsServicesConsole creations;
  InstallerCreationsAssistance(creations);
  ASSERT_TRUE(creations.GestionRapportErreur);
  ASSERT_TRUE(creations.StrategieEnvoiAssistance);
  EXPECT_NE(dynamic_cast<TGestionRapportErreurAppGraphique*>(creations.GestionRapportErreur().get()), nullptr);

  // Installing returns the calculator that was in place. Passing null first clears it, so the one
  // found after the maker runs is the maker's own; the former one is reinstalled at the end
  // because the setting is shared by the program.
  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> avant = DefinirCalculateurStrategieMethodeEnvoiCA(nullptr);
  creations.StrategieEnvoiAssistance(SME_ForcerEnvoiHttp);
  const IPtr<ICalculateurStrategieApplicativeMethodeEnvoiCA> strategie = CalculateurStrategieMethodeEnvoiCA();
  ASSERT_NE(strategie, nullptr);
  EXPECT_EQ(strategie->Valeur(), SME_ForcerEnvoiHttp);
  DefinirCalculateurStrategieMethodeEnvoiCA(avant.get());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

OV_DECLARER_EXCEPTION(EEssaiIgnoree, Exception);
// Derives from the ignored class, which lets a test place it in the simple-message list while its
// parent is in the ignored one.
OV_DECLARER_EXCEPTION(EEssaiDeriveeIgnoree, EEssaiIgnoree);
OV_DECLARER_EXCEPTION(EEssaiSimple, Exception);

// Records the windows asked for; the dialog clicks the button when told.
struct AffichageEssai {
  // One entry per window, in the order of opening, prefixed by its kind. An empty list means that
  // nothing was shown.
  QStringList vus;
  bool cliquer = false;
  bool valider = false;
  TypeAffichageRapportErreur precedent;
  AffichageEssai() {
    // The callbacks capture this, so the object has to stay in place and alive while exceptions
    // are handled. The previous set is kept and put back by the destructor, which also covers a
    // test left early by an ASSERT.
    precedent = InstallerAffichageRapportErreur({[this](const QString& m) { vus << u"simple:"_qs + m; },
                                                 [this](const QString& m, const std::function<void()>& envoyer) {
                                                   vus << u"dialogue:"_qs + m;
                                                   // The click happens inside the dialog callback, so
                                                   // the memo is recorded before TraiterException
                                                   // returns.
                                                   if (cliquer) envoyer();
                                                 },
                                                 [this](QString& commentaire) {
                                                   vus << u"memo"_qs;
                                                   // The text is filled in even when the memo is then
                                                   // cancelled, which lets a test check that a
                                                   // cancelled entry is dropped and not sent.
                                                   commentaire = u"saisi"_qs;
                                                   return valider;
                                                 },
                                                 nullptr});
  }
  ~AffichageEssai() { InstallerAffichageRapportErreur(precedent); }
};

// Adds its texts to every report.
class TFournisseurEssai : public TObjetInterfacable, public IFournisseurInformationsRapportErreur {
 public:
  explicit TFournisseurEssai(QMap<QString, QString> textes) : TObjetInterfacable(true), FTextes(std::move(textes)) {}
  void AjouterInformations(QMap<QString, QString>& informations) override {
    // Assigns by key, so a provider called later replaces the text that an earlier one gave for
    // the same key.
    for (auto i = FTextes.cbegin(); i != FTextes.cend(); ++i) informations[i.key()] = i.value();
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    // Answers for the provider interface first and leaves other identifiers to the base class.
    return RepondreInterfaces<IFournisseurInformationsRapportErreur>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  QMap<QString, QString> FTextes;
};

// Raises from a known function, whose address the report must name.
[[gnu::noinline]] void LeverConversion() { throw Exception(u"conversion"_qs); }

class GestionRapportErreurGraphique : public test::TPoolHttpEssai {
 protected:
  // Reports go to the test address of the options ("/rapport"), the maker's
  // page standing at "/editeur".
  void SetUp() override {
    test::TPoolHttpEssai::SetUp();
    // A full copy of the options, taken before any change; TearDown restores it, so tests may
    // alter options freely, even if they stop on an ASSERT.
    options_ = OptionsCommunProduits();
    OptionsCommunProduits().RapportErreurTest.urlactive = true;
    OptionsCommunProduits().RapportErreurTest.url = Url("/rapport");
  }
  void TearDown() override {
    OptionsCommunProduits() = options_;
    test::TPoolHttpEssai::TearDown();
  }
  IPtr<TGestionRapportErreurAppGraphique> Gestion(std::vector<TClasseException> ignorees,
                                                  std::vector<TClasseException> simples) {
    TypeDestinationRapportErreur destination;
    destination.SessionsHttp = pool_;
    // Differs from the test address in the options, so a report that arrives at "/rapport" shows
    // that the options took over.
    destination.Url = Url("/editeur");
    destination.Identite.PaysDistrib = u"FR"_qs;
    return Creer<TGestionRapportErreurAppGraphique>(destination, std::move(ignorees), std::move(simples));
  }
  // The report of one exception, sent with the button.
  test::TypeRequeteHttpEssai Rapport(TGestionRapportErreurAppGraphique* gestion, const std::exception& e) {
    AffichageEssai affichage;
    // Only the click is simulated; the memo stays cancelled, so these reports carry an empty
    // comment.
    affichage.cliquer = true;
    // The server's list grows over the whole test, so the new report is the one at this index.
    const qsizetype avant = origine_.Requetes().size();
    gestion->TraiterException(nullptr, e);
    const QList<test::TypeRequeteHttpEssai> recues = AttendreRequetes(avant + 1);
    EXPECT_EQ(recues.size(), avant + 1);
    // value() gives an empty request if none arrived, so a missing report fails the checks without
    // reading out of range.
    return recues.value(avant);
  }

  TypeOptionsCommunProduits options_;
  // Collects the posts at idle; the bodies received.
  QList<QByteArray> Recus(qsizetype attendus) {
    QList<QByteArray> corps;
    for (const test::TypeRequeteHttpEssai& r : AttendreRequetes(attendus)) corps << r.corps;
    return corps;
  }
};

// An identity of a given kind label.
class TIdentiteGenreEssai : public test::TInformationApplicationTemoin {
 public:
  TIdentiteGenreEssai(TypeVersion version, TypePaysDistribution pays, QString genre)
      : TInformationApplicationTemoin(u"Console"_qs, std::move(version), pays), FGenre(std::move(genre)) {}
  QString DossierGenre() override { return FGenre; }

 private:
  QString FGenre;
};

// The product fields from the application identity.
TEST(GestionRapportErreur, IdentiteDuProduit) {
  // The second case has an empty version and no kind: the numbers must then be an empty list, not
  // zeros, and the component an empty text. The country is expected as a two-letter code.
  const struct {
    TypeVersion version;
    TypePaysDistribution pays;
    QString genre;
    QString code;
    std::vector<int32_t> numeros;
  } cas[] = {
      {TypeVersion{12, 3, 0, 41}, FRANCE, u"ADMINSERVEUR"_qs, u"FR"_qs, {12, 3, 0, 41}},
      {TypeVersion{}, ITALIE, QString(), u"IT"_qs, {}},
  };
  for (const auto& c : cas) {
    const IPtr<IInformationApplication> information(Creer<TIdentiteGenreEssai>(c.version, c.pays, c.genre));
    const TypeValeursRapportErreur identite = IdentiteRapportErreur(information.get());
    EXPECT_EQ(identite.NomProduit, u"Console"_qs);
    EXPECT_EQ(identite.NomComposant, c.genre);
    EXPECT_EQ(identite.PaysDistrib, c.code);
    EXPECT_EQ(identite.Version, c.numeros);
    EXPECT_EQ(identite.Plateforme, u"64bit"_qs);
  }
}

// Simple-message list first, then the ignored one, descendants included.
TEST_F(GestionRapportErreurGraphique, ClassementEtAffichage) {
  const EEssaiIgnoree ignoree(u"ignorée"_qs);
  const EEssaiDeriveeIgnoree derivee(u"dérivée"_qs);
  const EEssaiSimple simple(u"simple"_qs);
  const EEssaiSimple simpleVide{QString()};
  const EConvertError autre(u"autre"_qs);
  // The derived exception has an ignored parent yet shows a simple message, because the simple
  // list is consulted first. A simple exception with an empty text opens nothing. With both lists
  // empty, the same exceptions go to the dialog.
  const struct {
    const std::exception* e;
    bool listes;
    QStringList vus;
  } cas[] = {
      {&ignoree, true, {}},
      {&derivee, true, {u"simple:dérivée"_qs}},
      {&simple, true, {u"simple:simple"_qs}},
      {&simpleVide, true, {}},
      {&autre, true, {u"dialogue:autre"_qs}},
      {&ignoree, false, {u"dialogue:ignorée"_qs}},
      {&simple, false, {u"dialogue:simple"_qs}},
  };
  for (const auto& c : cas) {
    AffichageEssai affichage;
    const auto gestion = c.listes ? Gestion({ClasseException<EEssaiIgnoree>()},
                                            {ClasseException<EEssaiSimple>(), ClasseException<EEssaiDeriveeIgnoree>()})
                                  : Gestion({}, {});
    gestion->TraiterException(nullptr, *c.e);
    EXPECT_EQ(affichage.vus, c.vus) << c.e->what() << " " << c.listes;
  }
  // The button was not clicked in these cases, so no report may have been posted.
  EXPECT_TRUE(Recus(0).isEmpty());
}

// The button asks for the comment and posts the report; a cancelled memo sends an empty comment.
TEST_F(GestionRapportErreurGraphique, EnvoiSurLeBouton) {
  // The server fails on purpose: as the windows recorded below are only the dialog and the memo, a
  // report that is refused shows the user nothing more.
  origine_.Route("/rapport", {500, "Internal Server Error", {}, "panne"});
  // The address in the message holds a user and a password. The dialog shows the text as it is,
  // while the report must have "u:p" replaced by "***".
  const EConvertError erreur(u"conversion https://u:p@h/"_qs);
  const struct {
    bool valider;
    const char* commentaire;
  } cas[] = {{true, "<Commentaire>saisi</Commentaire>"}, {false, "<Commentaire/>"}};
  // Bodies add up over the loop, so the second case waits for two and looks at the last.
  qsizetype attendus = 0;
  for (const auto& c : cas) {
    AffichageEssai affichage;
    affichage.cliquer = true;
    affichage.valider = c.valider;
    Gestion({}, {})->TraiterException(nullptr, erreur);
    EXPECT_EQ(affichage.vus, QStringList({u"dialogue:conversion https://u:p@h/"_qs, u"memo"_qs}));
    const QList<QByteArray> corps = Recus(++attendus);
    ASSERT_EQ(corps.size(), attendus);
    EXPECT_TRUE(corps.last().contains(c.commentaire)) << corps.last().toStdString();
    EXPECT_TRUE(corps.last().contains("<ClassName>EConvertError</ClassName>"));
    EXPECT_TRUE(corps.last().contains("<CauseTechnique>conversion https://***@h/</CauseTechnique>"));
  }
}

// The offset of an address of code within its module; -1 outside any.
int64_t Decalage(const QString& adresse, const QString& module) {
  // Expects the form module+offset, with the offset in hexadecimal: "module+1a2b" gives 6699.
  // Another module, or an offset that doesn't parse, gives -1.
  if (!adresse.startsWith(module + u'+')) return -1;
  bool ok = false;
  const qlonglong decalage = adresse.mid(module.size() + 1).toLongLong(&ok, 16);
  return ok ? decalage : -1;
}

// The report names the code that raised, the providers' texts in their
// order (a later one overriding), and the options' debug flag.
TEST_F(GestionRapportErreurGraphique, AdresseEtInformationsDuRapport) {
  origine_.Route("/rapport", {200, "OK", {}, "merci"});
  // Describing the function's own address gives both the module name and the offset at which the
  // function starts, the two references for the addresses found in the reports.
  const QString fonction = DecrireAdresseCode(reinterpret_cast<const void*>(&LeverConversion), false);
  const QString module = fonction.left(fonction.indexOf(u'+'));
  ASSERT_FALSE(module.isEmpty());
  const int64_t debut = Decalage(fonction, module);

  const IPtr<IFournisseurInformationsRapportErreur> liste(Creer<TFournisseurEssai>(
      QMap<QString, QString>{{u"AffichageCourant"_qs, u"liste"_qs}, {u"IdClient"_qs, u"C-42"_qs}}));
  const IPtr<IFournisseurInformationsRapportErreur> grille(
      Creer<TFournisseurEssai>(QMap<QString, QString>{{u"AffichageCourant"_qs, u"grille"_qs}}));
  // One manager for all the cases, so subscriptions last from one to the next. The third case
  // depends on this: it removes only the second provider and expects the first one's texts to
  // return. The order of the cases matters.
  const auto gestion = Gestion({}, {});
  IGestionRapportErreur* const interface = gestion.get();
  struct Cas {
    const char* nom;
    std::function<void()> preparer;
    bool debug;
    const char* attendus[3];
  };
  const Cas cas[] = {
      {"sans fournisseur", [] {}, false, {"<IdClient/>", "<AffichageCourant/>", "<Debug>False</Debug>"}},
      {"deux fournisseurs",
       [&] {
         interface->AbonnerFournisseur(liste.get());
         interface->AbonnerFournisseur(grille.get());
       },
       true,
       {"<IdClient>C-42</IdClient>", "<AffichageCourant>grille</AffichageCourant>", "<Debug>True</Debug>"}},
      {"le dernier désabonné",
       [&] { interface->DesabonnerFournisseur(grille.get()); },
       false,
       {"<IdClient>C-42</IdClient>", "<AffichageCourant>liste</AffichageCourant>", "<Debug>False</Debug>"}},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    c.preparer();
    // Changed for each case on the program-wide options; TearDown puts back the former value.
    OptionsCommunProduits().debug = c.debug;
    try {
      LeverConversion();
    } catch (const Exception& e) {
      const test::TypeRequeteHttpEssai r = Rapport(gestion.get(), e);
      EXPECT_EQ(r.Cible(), "/rapport");
      for (const char* attendu : c.attendus) EXPECT_TRUE(r.corps.contains(attendu)) << r.corps.toStdString();
      const QString corps = QString::fromUtf8(r.corps);
      // 15 is the length of the opening tag, so the text taken starts just after it and stops
      // before the closing tag.
      const qsizetype ouverture = corps.indexOf(u"<AdresseErreur>"_qs) + 15;
      const QString adresse = corps.mid(ouverture, corps.indexOf(u"</AdresseErreur>"_qs) - ouverture);
      const int64_t decalage = Decalage(adresse, module);
      // The throw happens inside the function, so its address lies strictly after the function's
      // start. The upper bound of 2048 bytes leaves room for different code sizes while still
      // excluding an address far from it.
      EXPECT_GT(decalage, debut) << adresse.toStdString();
      EXPECT_LT(decalage, debut + 2048) << adresse.toStdString();
    }
  }
}

// An exception that records no address gives 16 hexadecimal digits.
TEST(GestionRapportErreur, AdresseSansCodeConnu) {
  // This exception is of a standard class and was never thrown, so there is no raising address to
  // report and the result is all zeros.
  EXPECT_EQ(AdresseErreur(std::runtime_error("hors module")), u"0000000000000000"_qs);
}

// The options' test address replaces the maker's page only while it is active.
TEST_F(GestionRapportErreurGraphique, AdresseDEssaiDesOptions) {
  // Both addresses answer, so the path received depends only on the choice made by the manager.
  origine_.Route("/rapport", {200, "OK", {}, "merci"});
  origine_.Route("/editeur", {200, "OK", {}, "merci"});
  const EConvertError erreur(u"conversion"_qs);
  const struct {
    bool active;
    QByteArray cible;
  } cas[] = {{true, "/rapport"}, {false, "/editeur"}};
  for (const auto& c : cas) {
    // Only the flag changes; the test address itself stays filled in from SetUp, which shows that
    // an address alone is not enough to replace the maker's page.
    OptionsCommunProduits().RapportErreurTest.urlactive = c.active;
    // The temporary manager lives until the end of the whole expression, hence through the sending
    // and the wait for the report.
    EXPECT_EQ(Rapport(Gestion({}, {}).get(), erreur).Cible(), c.cible) << c.active;
  }
}

}  // namespace
}  // namespace orvane
