#include "serialisation/metadata/exceptions_serialisables.h"

#include "serialisation/metadata/resultat.h"
#include "serialisation/formatters/tests/octets_essai.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <typeinfo>
#include <vector>

namespace orvane {
namespace {

// Declared on both sides of the link: crosses with its own class.
OV_DECLARER_EXCEPTION_SERIALISABLE(EFichierIllisible, EExceptionSerialisable, "EFICHIERILLISIBLE");
// Derives from a serialisable exception without declaring itself.
OV_DECLARER_EXCEPTION(ENonDeclaree, EExceptionSerialisable);

using test::Chaine;
using test::Entier;
using test::FormateurSur;
using test::NouveauFormateur;
using test::Octets;

class ExceptionsSerialisables : public testing::Test {
 protected:
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosResultats();
    EFichierIllisible::DeclarerMetaInfoClasse();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  // The way across the link: caught on one side, written, read on the other
  // side and raised again; answers what the other side catches.
  static std::unique_ptr<EExceptionSerialisable> Traverser(const std::function<void()>& lancer) {
    IPtr<IBinaryFormatter> emetteur = NouveauFormateur();
    try {
      lancer();
      ADD_FAILURE() << "nothing raised";
      return nullptr;
    } catch (const std::exception& e) {
      EcrireExceptionSerialisable(emetteur.get(), e);
    }
    IPtr<IBinaryFormatter> recepteur = FormateurSur(Octets(emetteur.get()));
    std::unique_ptr<EExceptionSerialisable> lue = LireExceptionSerialisable(recepteur.get());
    EXPECT_TRUE(recepteur->GetFlux()->atEnd());
    try {
      lue->Relever();
    } catch (const EExceptionSerialisable& e) {
      return e.Cloner();
    }
    return nullptr;
  }
};

IPtr<IErreur> ErreurAvecDeuxCauses() {
  IPtr<IErreur> erreur = Creer<TErreur>(u"Article incorrect"_qs);
  IPtr<IErreur> cause = Creer<TErreur>(u"Prix négatif"_qs);
  cause->AjouterResultat(Creer<TErreur>(u"-3 €"_qs));
  erreur->AjouterResultat(cause.get());
  erreur->AjouterResultat(Creer<TErreurAnnulation>(u"Saisie abandonnée"_qs));
  return erreur;
}

// The shape of a result tree: each node's text, flags and sub-results.
std::string Arbre(IResultat* r) {
  if (!r) return "nil";
  std::string texte = r->GetTexte().toStdString();
  if (r->EstErreur()) texte += "!";
  if (r->EstAnnulation()) texte += "~";
  texte += "(";
  for (const IPtr<IResultat>& enfant : r->GetResultats()) texte += Arbre(enfant.get()) + " ";
  return texte + ")";
}

struct CasTraversee {
  const char* nom;
  std::function<void()> lancer;
  const std::type_info& classeRecue;
  const char* nomClasse;
  QString message;
  std::function<void(const EExceptionSerialisable&)> verifier;
};

TEST_F(ExceptionsSerialisables, ChaqueGenreDExceptionTraverseLeLien) {
  const std::string arbre = Arbre(ErreurAvecDeuxCauses().get());
  const std::vector<CasTraversee> cas = {
      {"serialisable", [] { throw EExceptionSerialisable(u"Accès refusé"_qs); }, typeid(EExceptionSerialisable),
       "EExceptionSerialisable", u"Accès refusé"_qs, nullptr},
      {"avec titre", [] { throw EExceptionSerialisableAvecTitre(u"Disque plein"_qs, u"Sauvegarde"_qs); },
       typeid(EExceptionSerialisableAvecTitre), "EExceptionSerialisableAvecTitre", u"Disque plein"_qs,
       [](const EExceptionSerialisable& e) {
         EXPECT_EQ(dynamic_cast<const EExceptionSerialisableAvecTitre&>(e).Titre(), u"Sauvegarde"_qs);
       }},
      {"rendue, envoyée telle quelle", [] { throw EExceptionRendueSerialisable(u"Débordement"_qs, u"EOverflow"_qs); },
       typeid(EExceptionRendueSerialisable), "EExceptionRendueSerialisable", u"Débordement"_qs,
       [](const EExceptionSerialisable& e) {
         EXPECT_EQ(dynamic_cast<const EExceptionRendueSerialisable&>(e).NomClasseExceptionOrigine(), u"EOverflow"_qs);
       }},
      {"déclarée dans les deux programmes", [] { throw EFichierIllisible(u"Fichier illisible"_qs); },
       typeid(EFichierIllisible), "EFichierIllisible", u"Fichier illisible"_qs, nullptr},
      {"non sérialisable", [] { throw EConvertError(u"'x' n'est pas un entier correct"_qs); },
       typeid(EExceptionRendueSerialisable), "EExceptionRendueSerialisable", u"'x' n'est pas un entier correct"_qs,
       [](const EExceptionSerialisable& e) {
         EXPECT_EQ(dynamic_cast<const EExceptionRendueSerialisable&>(e).NomClasseExceptionOrigine(),
                   u"EConvertError"_qs);
       }},
      {"sérialisable mais non déclarée", [] { throw ENonDeclaree(u"Perdue ?"_qs); },
       typeid(EExceptionRendueSerialisable), "EExceptionRendueSerialisable", u"Perdue ?"_qs,
       [](const EExceptionSerialisable& e) {
         EXPECT_EQ(dynamic_cast<const EExceptionRendueSerialisable&>(e).NomClasseExceptionOrigine(),
                   u"ENonDeclaree"_qs);
       }},
      {"hors de la famille", [] { throw std::out_of_range("indice hors limites"); },
       typeid(EExceptionRendueSerialisable), "EExceptionRendueSerialisable", u"indice hors limites"_qs,
       [](const EExceptionSerialisable& e) {
         EXPECT_EQ(dynamic_cast<const EExceptionRendueSerialisable&>(e).NomClasseExceptionOrigine(),
                   u"out_of_range"_qs);
       }},
      {"résultat", [] { ErreurAvecDeuxCauses()->CreerException()->Relever(); }, typeid(EResultat), "EResultat",
       u"Article incorrect"_qs,
       [&arbre](const EExceptionSerialisable& e) {
         const IPtr<IResultat> r = dynamic_cast<const EResultat&>(e).Resultat();
         EXPECT_EQ(Arbre(r.get()), arbre);
         EXPECT_EQ(TexteCompletResultat(r.get(), otrSurUneLigne),
                   u"Article incorrect (Détail : Prix négatif - -3 € - Saisie abandonnée)"_qs);
       }},
      {"annulation", [] { Creer<TErreurAnnulation>(u"Abandon"_qs)->CreerException()->Relever(); },
       typeid(EResultatAnnulation), "EResultatAnnulation", u"Abandon"_qs,
       [](const EExceptionSerialisable& e) {
         const IPtr<IResultat> r = dynamic_cast<const EResultat&>(e).Resultat();
         EXPECT_EQ(Arbre(r.get()), "Abandon!~()");
       }},
      {"résultat nil", [] { throw EResultat(nullptr); }, typeid(EResultat), "EResultat", QString(),
       [](const EExceptionSerialisable& e) { EXPECT_FALSE(dynamic_cast<const EResultat&>(e).Resultat()); }},
  };
  for (const CasTraversee& c : cas) {
    SCOPED_TRACE(c.nom);
    const std::unique_ptr<EExceptionSerialisable> recue = Traverser(c.lancer);
    ASSERT_TRUE(recue);
    const EExceptionSerialisable& exceptionRecue = *recue;
    EXPECT_EQ(typeid(exceptionRecue), c.classeRecue);
    EXPECT_STREQ(recue->ClassName(), c.nomClasse);
    EXPECT_EQ(recue->Message(), c.message);
    if (c.verifier) c.verifier(*recue);
  }
}

TEST_F(ExceptionsSerialisables, FormeSurLeFil) {
  IPtr<IBinaryFormatter> f = NouveauFormateur();
  EcrireExceptionSerialisable(f.get(), EConvertError(u"é"_qs));
  EXPECT_EQ(Octets(f.get()).toHex(' '), (Chaine(u"EEXCEPTIONRENDUESERIALISABLE"_qs) + Entier(2) +
                                         QByteArray("\xC3\xA9") + Chaine(u"EConvertError"_qs))
                                            .toHex(' '));

  // A result travels after the message, as an object; nil as "NIL".
  f = NouveauFormateur();
  EcrireExceptionSerialisable(f.get(), EResultat(nullptr));
  EXPECT_EQ(Octets(f.get()).toHex(' '), (Chaine(u"ERESULTAT"_qs) + Chaine(QString()) + Chaine(u"NIL"_qs)).toHex(' '));
}

TEST_F(ExceptionsSerialisables, LeMessageDUnResultatLuEstSonTexte) {
  // A message that disagrees with the result: the result's text wins.
  IPtr<IBinaryFormatter> f = FormateurSur(Chaine(u"ERESULTAT"_qs) + Chaine(u"ancien"_qs) + Chaine(u"TERREUR"_qs) +
                                          Entier(0) + Chaine(u"nouveau"_qs));
  std::unique_ptr<EExceptionSerialisable> e = LireExceptionSerialisable(f.get());
  EXPECT_EQ(e->Message(), u"nouveau"_qs);

  // An object that is not a result: no result, the message read stays.
  f = FormateurSur(Chaine(u"ERESULTAT"_qs) + Chaine(u"ancien"_qs) + Chaine(u"EEXCEPTIONSERIALISABLE"_qs) +
                   Chaine(u"interne"_qs));
  e = LireExceptionSerialisable(f.get());
  EXPECT_EQ(e->Message(), u"ancien"_qs);
  EXPECT_FALSE(dynamic_cast<EResultat&>(*e).Resultat());
  EXPECT_TRUE(f->GetFlux()->atEnd());
}

TEST_F(ExceptionsSerialisables, CeQuiNEstPasUneExceptionConnueNeSeLitPas) {
  const struct {
    const char* nom;
    QByteArray octets;
    QString message;
  } cas[] = {
      {"nom inconnu", Chaine(u"EINCONNUE"_qs) + Chaine(u"x"_qs),
       u"Les méta-informations de nom \"EINCONNUE\" sont incomplètes ou manquantes."_qs},
      {"classe sans instanciateur", Chaine(u"EXCEPTION"_qs) + Chaine(u"x"_qs),
       u"Pas d'instanciateur pour les méta-informations de nom EXCEPTION"_qs},
      {"pas une exception", Chaine(u"TRESULTAT"_qs) + Entier(0), u"Transtypage de classe incorrect"_qs},
      {"nil", Chaine(u"NIL"_qs), u"Transtypage de classe incorrect"_qs},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    try {
      LireExceptionSerialisable(FormateurSur(c.octets).get());
      ADD_FAILURE() << "read";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message(), c.message);
    }
  }
  EXPECT_THROW(LireExceptionSerialisable(FormateurSur(Chaine(u"TRESULTAT"_qs) + Entier(0)).get()), EInvalidCast);
}

TEST_F(ExceptionsSerialisables, InterfacesSansCompteDeReferences) {
  auto* e = new EExceptionSerialisableAvecTitre(u"m"_qs, u"t"_qs);
  void* p = nullptr;
  ASSERT_EQ(e->QueryInterface(IFSTout::IID, &p), S_OK);
  EXPECT_EQ(p, static_cast<IFSTout*>(e));
  EXPECT_EQ(e->_AddRef(), 1);
  EXPECT_EQ(e->_Release(), 1);
  EXPECT_EQ(e->QueryInterface(IAvecMetaInfoClasse::IID, &p), S_OK);
  EXPECT_EQ(e->QueryInterface(IResultat::IID, &p), E_NOINTERFACE);
  EXPECT_EQ(p, nullptr);
  EXPECT_EQ(e->GetMetaInfoClasse()->GetNom(), u"EEXCEPTIONSERIALISABLEAVECTITRE"_qs);
  delete e;  // nothing holds it: the interfaces counted nothing

  EResultat resultat(nullptr);
  EXPECT_EQ(resultat.QueryInterface(IExceptionAvecResultat::IID, &p), S_OK);
  EXPECT_EQ(resultat.QueryInterface(IFSTout::IID, &p), S_OK);
}

TEST_F(ExceptionsSerialisables, SeulsLesNomsDeclaresConstruisentUneException) {
  const auto instancier = [](const QString& nom) -> std::unique_ptr<EExceptionSerialisable> {
    TSectionCritiqueMetaInfo section;
    const IPtr<IInstanciateurExceptionSerialisable> i =
        Interroger<IInstanciateurExceptionSerialisable>(TSingletonMetaInfo::GetMetaInfoParNom(nom));
    return i ? i->InstancierException() : nullptr;
  };
  const std::unique_ptr<EExceptionSerialisable> titre = instancier(u"eexceptionserialisableavectitre"_qs);
  ASSERT_TRUE(titre);
  const EExceptionSerialisable& exceptionTitre = *titre;
  EXPECT_EQ(typeid(exceptionTitre), typeid(EExceptionSerialisableAvecTitre));
  EXPECT_TRUE(titre->Message().isEmpty());
  const std::unique_ptr<EExceptionSerialisable> resultat = instancier(u"ERESULTATANNULATION"_qs);
  ASSERT_TRUE(resultat);
  EXPECT_FALSE(dynamic_cast<EResultatAnnulation&>(*resultat).Resultat());

  EXPECT_FALSE(instancier(u"EXCEPTION"_qs));  // the root of the family
  EXPECT_FALSE(instancier(u"ENONDECLAREE"_qs));
  EXPECT_FALSE(instancier(u"TRESULTAT"_qs));  // an object, not an exception

  // An undeclared class refuses to name a meta-information: it would lose its class.
  try {
    ENonDeclaree(u"x"_qs).GetMetaInfoClasse();
    ADD_FAILURE();
  } catch (const Exception& e) {
    EXPECT_EQ(e.Message(), u"La classe ENonDeclaree ne déclare pas ses méta-informations"_qs);
  }
}

}  // namespace
}  // namespace orvane
