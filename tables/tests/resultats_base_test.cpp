#include "tables/resultats_base.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "tables/exceptions_net.h"
#include "tables/tests/tables_essai.h"
#include "testing/formateur_binaire_essai.h"
#include "testing/information_application_essai.h"
#include "testing/tables_client_serveur_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace orvane {
namespace {

using test::FluxEssai;

class ResultatsEtExceptionsNet : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosResultats();
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosResultatsBase();
    DeclarerMetaInfosExceptionsNet();
    DeclarerMetaInfosExceptionsSerialisationNet();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  static IPtr<IResultat> Relire(IResultat* r) {
    FluxEssai flux;
    flux.F()->EcrireObjet(r, TFSTout::Classe());
    flux.tampon.seek(0);
    IPtr<IResultat> lu = Interroger<IResultat>(flux.F()->LireObjet(TFSTout::Classe()));
    EXPECT_TRUE(flux.tampon.atEnd());
    return lu;
  }
  static std::unique_ptr<EExceptionSerialisable> Relire(const std::exception& e) {
    FluxEssai flux;
    EcrireExceptionSerialisable(flux.F(), e);
    flux.tampon.seek(0);
    auto lu = LireExceptionSerialisable(flux.F());
    EXPECT_TRUE(flux.tampon.atEnd());
    return lu;
  }

  test::OptionsEssai options_;
};

struct CasResultat {
  const char* classe;
  std::function<TResultatBaseOperationTable*()> creer;
  QString texte;       // debug off, or no detail
  QString texteDebug;  // debug on, detail "D", table "N"
};

TEST_F(ResultatsEtExceptionsNet, ResultatsTextesEtRelecture) {
  const QString suffixe = u": D (N)"_qs;
  const std::vector<CasResultat> cas = {
      {"TResultatBaseArticleInexistant", [] { return Creer<TResultatBaseArticleInexistant>(); },
       u"Article Inexistant"_qs, u"Article Inexistant"_qs},
      {"TResultatBaseCreationImpossible", [] { return Creer<TResultatBaseCreationImpossible>(); },
       u"Cet article existe déjà"_qs, u"Cet article existe déjà"_qs + suffixe},
      {"TResultatBaseModificationImpossible", [] { return Creer<TResultatBaseModificationImpossible>(); },
       u"Modification impossible"_qs, u"Modification impossible"_qs + suffixe},
      {"TResultatBaseSuppressionImpossible", [] { return Creer<TResultatBaseSuppressionImpossible>(); },
       u"Suppression impossible"_qs, u"Suppression impossible"_qs},
      {"TResultatBaseArticleParDefaut", [] { return Creer<TResultatBaseArticleParDefaut>(); },
       u"Le traitement n'est pas autorisé sur un article par défaut"_qs,
       u"Le traitement n'est pas autorisé sur un article par défaut"_qs},
  };
  test::TXiEssaiCS* table = Creer<test::TXiEssaiCS>();
  {
    test::TNetXiEssai net(table, u"N"_qs);
    for (const CasResultat& c : cas) {
      SCOPED_TRACE(c.classe);
      TResultatBaseOperationTable* r = c.creer();
      const IPtr<IResultat> garde(r);
      r->SetNetXi(&net);
      if (auto* infos = dynamic_cast<TResultatBaseInfosIndex*>(r)) infos->SetInfos(u"D"_qs);
      EXPECT_TRUE(r->EstErreur());
      OptionsTablesArticles().Debug = false;
      EXPECT_EQ(r->GetTexte(), c.texte);
      OptionsTablesArticles().Debug = true;
      EXPECT_EQ(r->GetTexte(), c.texteDebug);

      const IPtr<IResultat> lu = Relire(r);
      ASSERT_TRUE(lu);
      auto* objet = dynamic_cast<TObject*>(lu.get());
      ASSERT_TRUE(objet);
      EXPECT_EQ(objet->ClassName().toStdString(), c.classe);
      // The table does not travel: its name reads "???".
      QString attendu = c.texteDebug;
      attendu.replace(u"(N)"_qs, u"(\?\?\?)"_qs);
      EXPECT_EQ(lu->GetTexte(), attendu);
      EXPECT_EQ(Interroger<IBaseArticleInexistant>(lu) != nullptr,
                std::string(c.classe) == "TResultatBaseArticleInexistant");
    }
    // Without a detail the text is bare, whatever debug says.
    const IPtr<IResultat> vide(Creer<TResultatBaseCreationImpossible>());
    OptionsTablesArticles().Debug = true;
    EXPECT_EQ(vide->GetTexte(), u"Cet article existe déjà"_qs);
  }
  table->Free();
}

// Each declared result travels under its wire name; its content is the
// result's part (no sub-result), then the detail text of those that carry
// one, which reads back into its field.
TEST_F(ResultatsEtExceptionsNet, NomDeFilEtOctetsDeChaqueResultat) {
  const QString detail = u"détail"_qs;
  const struct {
    std::function<TResultatBaseOperationTable*()> creer;
    const char* nomDeFil;
    QByteArray propres;
  } cas[] = {
      {[] { return Creer<TResultatBaseArticleInexistant>(); }, "TRESULTATBASEARTICLEINEXISTANT", {}},
      {[] { return Creer<TResultatBaseSuppressionImpossible>(); }, "TRESULTATBASESUPPRESSIONIMPOSSIBLE", {}},
      {[] { return Creer<TResultatBaseCreationImpossible>(); }, "TRESULTATBASECREATIONIMPOSSIBLE",
       test::Chaine(detail)},
      {[] { return Creer<TResultatBaseModificationImpossible>(); }, "TRESULTATBASEMODIFICATIONIMPOSSIBLE",
       test::Chaine(detail)},
      {[] { return Creer<TResultatBaseArticleParDefaut>(); }, "TRESULTATBASEARTICLEPARDEFAUT", {}},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nomDeFil);
    TResultatBaseOperationTable* r = c.creer();
    const IPtr<IResultat> garde(r);
    if (auto* infos = dynamic_cast<TResultatBaseInfosIndex*>(r)) infos->SetInfos(detail);
    EXPECT_STREQ(r->DescripteurClasseObjet().nom, c.nomDeFil);
    test::Binaire b;
    r->Serialiser(b.f.get(), TFSTout::Classe());
    EXPECT_EQ(test::Hex(b.Ecrits()), test::Hex(test::Entier(0) + c.propres));
    const IPtr<IResultat> lu = Relire(r);
    ASSERT_TRUE(lu);
    auto* infos = dynamic_cast<TResultatBaseInfosIndex*>(lu.get());
    EXPECT_EQ(infos != nullptr, !c.propres.isEmpty());
    if (infos) {
      EXPECT_EQ(infos->Infos(), detail);
    }
  }
}

TEST_F(ResultatsEtExceptionsNet, ChaqueExceptionGardeSaClasse) {
  using Fabrique = std::function<void()>;
  struct Cas {
    const char* classe;
    Fabrique lever;
  };
  const QString m = u"message"_qs;
  const std::vector<Cas> cas = {
      {"EExceptionNet", [&] { throw EExceptionNet(m); }},
      {"EExceptionArretServeurNecessaire", [&] { throw EExceptionArretServeurNecessaire(m); }},
      {"EExceptionArretClientNecessaire", [&] { throw EExceptionArretClientNecessaire(m); }},
      {"EExceptionAbandonUtilisateur", [&] { throw EExceptionAbandonUtilisateur(m); }},
      {"EExceptionLectureStream", [&] { throw EExceptionLectureStream(m); }},
      {"EExceptionLectureFichier", [&] { throw EExceptionLectureFichier(m); }},
      {"EExceptionFormatFichierInconnu", [&] { throw EExceptionFormatFichierInconnu(m); }},
      {"EExceptionFichierManquant", [&] { throw EExceptionFichierManquant(m); }},
      {"EExceptionAbandonEcriture", [&] { throw EExceptionAbandonEcriture(m); }},
      {"EExceptionSerializationNetDonnee", [&] { throw EExceptionSerializationNetDonnee(m); }},
      {"EExceptionDeserializationNetDonnee", [&] { throw EExceptionDeserializationNetDonnee(m); }},
      {"EExceptionEcritureFichier", [&] { throw EExceptionEcritureFichier(m); }},
      {"EExceptionEcritureFichierPhysique", [&] { throw EExceptionEcritureFichierPhysique(m); }},
      {"EExceptionEcritureDisqueNonPret", [&] { throw EExceptionEcritureDisqueNonPret(m); }},
      {"EExceptionSerialisationArticle", [&] { throw EExceptionSerialisationArticle(m); }},
      {"EExceptionDeserialisationArticle", [&] { throw EExceptionDeserialisationArticle(m); }},
      {"EExceptionVerrouillageFichier", [&] { throw EExceptionVerrouillageFichier(m); }},
      {"EExceptionControlePostLecture", [&] { throw EExceptionControlePostLecture(m); }},
      {"EExceptionControlePreEcriture", [&] { throw EExceptionControlePreEcriture(m); }},
      {"EExceptionAbandonPourRecuperationBackup",
       [&] { throw EExceptionAbandonPourRecuperationBackup(u"b.bak"_qs, Creer<TErreur>(m)); }},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.classe);
    try {
      c.lever();
    } catch (const EExceptionNet& e) {
      EXPECT_EQ(std::string(e.ClassName()), c.classe);
      EXPECT_TRUE(e.EstDeclaree());
      const auto lu = Relire(e);
      ASSERT_TRUE(lu);
      EXPECT_EQ(std::string(lu->ClassName()), c.classe);
      EXPECT_EQ(lu->Message(), m);
      auto* resultat = dynamic_cast<EResultat*>(lu.get());
      ASSERT_TRUE(resultat);
      ASSERT_TRUE(resultat->Resultat());
      EXPECT_EQ(resultat->Resultat()->GetTexte(), m);
      EXPECT_THROW(lu->Relever(), EExceptionNet);
    }
  }
}

TEST_F(ResultatsEtExceptionsNet, AbandonsDeLectureSelonLaCause) {
  struct Cas {
    const char* nom;
    TypeCauseAbandonLecture cause;
    QString erreur;  // empty: none
    QString message;
    QString titre;
  };
  const QString defaut = u"Lecture de ce fichier de données impossible !"_qs;
  const QString titreDefaut = u"Lecture de la base impossible"_qs;
  const std::vector<Cas> cas = {
      {"silencieux", TypeCauseAbandonLecture::ResterSilencieux, {}, {}, {}},
      {"silencieux avec erreur", TypeCauseAbandonLecture::ResterSilencieux, u"e"_qs, u"e"_qs, {}},
      {"pré-renseignée", TypeCauseAbandonLecture::CausePreRenseignee, u"donné"_qs, u"donné"_qs, {}},
      {"pré-renseignée vide", TypeCauseAbandonLecture::CausePreRenseignee, {}, defaut, titreDefaut},
      {"inconnue", TypeCauseAbandonLecture::ErreurInconnue, u"e"_qs, defaut, titreDefaut},
      {"sans erreur", TypeCauseAbandonLecture::PasDErreur, {}, defaut, titreDefaut},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const EExceptionAbandonLecture e(
        c.cause, c.erreur.isEmpty() ? IPtr<IResultat>() : IPtr<IResultat>(Creer<TErreur>(c.erreur)));
    EXPECT_EQ(e.Message(), c.message);
    EXPECT_EQ(e.Titre(), c.titre);
    const auto lu = Relire(e);
    auto* a = dynamic_cast<EExceptionAbandonLecture*>(lu.get());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Cause(), c.cause);
    EXPECT_EQ(a->Message(), c.message) << "the message read is the one written, not the result's text";
    EXPECT_EQ(a->Titre(), c.titre);
  }
}

TEST_F(ResultatsEtExceptionsNet, AbandonVersionUlterieure) {
  const IPtr<IInformationApplication> identite =
      Creer<test::TInformationApplicationTemoin>(u"VELMO"_qs, TypeVersion{2024, 1});
  const QString debut = u"Pour pouvoir ouvrir cette base, vous devez installer la dernière version de 2025.2"_qs;
  struct Cas {
    const char* nom;
    QString url;
    bool enConsult;
    bool commandeMAJ;
    QString titre;
    QString message;
  };
  const std::vector<Cas> cas = {
      {"commande de mise à jour", u"https://exemple.fr"_qs, false, true, u"Mettez à jour VELMO !"_qs,
       debut + u" (Assistance > Mise à jour...)"_qs},
      {"consultation, lien", u"https://exemple.fr/p?a=1&b=2"_qs, true, false,
       u"Mettez à jour votre version de consultation de VELMO !"_qs,
       debut + u" (<a href=\"https://exemple.fr/p?a=1&amp;b=2\">https://exemple.fr/p?a=1&amp;b=2</a>)"_qs},
      {"http", u"http://exemple.fr"_qs, false, false, u"Mettez à jour VELMO !"_qs,
       debut + u" (<a href=\"http://exemple.fr\">http://exemple.fr</a>)"_qs},
      {"pas une adresse web", u"javascript:alert(1)"_qs, false, false, u"Mettez à jour VELMO !"_qs,
       debut + u" (javascript:alert(1))"_qs},
      {"balises échappées", u"\"><script>x</script>"_qs, false, false, u"Mettez à jour VELMO !"_qs,
       debut + u" (&quot;&gt;&lt;script&gt;x&lt;/script&gt;)"_qs},
  };
  for (const Cas& c : cas) {
    SCOPED_TRACE(c.nom);
    const EExceptionAbandonLectureVersionUlterieure e(identite.get(), TypeVersion{2025, 2}, c.url, c.enConsult,
                                                      c.commandeMAJ, nullptr);
    EXPECT_EQ(e.Cause(), TypeCauseAbandonLecture::VersionUlterieure);
    EXPECT_EQ(e.Titre(), c.titre);
    EXPECT_EQ(e.Message(), c.message);
    const auto lu = Relire(e);
    auto* v = dynamic_cast<EExceptionAbandonLectureVersionUlterieure*>(lu.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->FURLSiteWeb, c.url);
    EXPECT_EQ(v->FCommandeMAJ, c.commandeMAJ);
    EXPECT_EQ(v->FEnConsult, c.enConsult);
    EXPECT_EQ(v->FNomProduit, u"VELMO"_qs);
    EXPECT_EQ(v->FVersionLue, u"2025.2"_qs);
    EXPECT_EQ(v->Message(), c.message);
    EXPECT_EQ(v->Titre(), c.titre);
  }
}

}  // namespace
}  // namespace orvane
