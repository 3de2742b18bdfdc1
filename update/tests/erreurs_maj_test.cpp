/*
 * Checks that the update errors keep their class, fields and text between the service and the
 * console. Traverser makes the whole trip, writing the error in an EResultat with one binary
 * formatter and reading it with another, while Contenu gives only the bytes of the error itself.
 * The text is computed from the fields, so the message given at construction travels in the bytes
 * without being shown. The classes have to be declared before any reading or writing, which SetUp
 * does for each test.
 */
#include "update/erreurs_maj.h"

#include "foundation/base/classe_finalisable.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "testing/formateur_binaire_essai.h"
#include "update/evenements_maj.h"

#include <gtest/gtest.h>

#include <QBuffer>

#include <functional>
#include <memory>

namespace orvane {
namespace {

using test::Chaine;
using test::Entier;
using test::Hex;

class ErreursSvcMaj : public testing::Test {
 protected:
  // Finalising first clears what an earlier test may have declared, so each test starts from the
  // same declarations; TearDown does the same for the next one.
  void SetUp() override {
    TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce);
    DeclarerMetaInfosObjetsSerialisables();
    DeclarerMetaInfosFormats();
    DeclarerMetaInfosExceptionsSerialisables();
    DeclarerMetaInfosResultats();
    DeclarerErreursSvcMaj();
    DeclarerEvenementsSvcMaj();
  }
  void TearDown() override { TClasseFinalisable::FinaliserTout(cfFinalisationPrecoce); }

  // The service's side: the error raised in an EResultat, written on the
  // link; the console's side: the exception read back.
  static std::unique_ptr<EExceptionSerialisable> Traverser(IResultat* erreur) {
    IPtr<IBinaryFormatter> service = Creer<TBinaryFormatter>();
    EcrireExceptionSerialisable(service.get(), EResultat(erreur));
    // The cast relies on the formatter's default stream being a QBuffer.
    const QByteArray octets = static_cast<QBuffer*>(service->GetFlux())->data();
    IPtr<IBinaryFormatter> console = Creer<TBinaryFormatter>();
    console->GetFlux()->write(octets);
    // Writing leaves the position at the end; the reading has to start from the first byte.
    console->GetFlux()->seek(0);
    std::unique_ptr<EExceptionSerialisable> lue = LireExceptionSerialisable(console.get());
    // The reading must use up exactly what was written; bytes left over would mean a field written
    // but not read.
    EXPECT_TRUE(console->GetFlux()->atEnd());
    return lue;
  }

  // The bytes that the error writes as its content.
  static QByteArray Contenu(TResultat* erreur) {
    // The error alone, without the exception around it, so the expected bytes can be spelled out
    // field by field.
    IPtr<IBinaryFormatter> f = Creer<TBinaryFormatter>();
    erreur->Serialiser(f.get(), TFSTout::Classe());
    return static_cast<QBuffer*>(f->GetFlux())->data();
  }
};

template <class E>
IPtr<E> Erreur(const std::function<void(E&)>& remplir) {
  // The same message for each error, unlike any expected text, so that showing it by mistake fails
  // the comparison.
  IPtr<E> erreur = Creer<E>(u"message du service"_qs);
  remplir(*erreur);
  return erreur;
}

// Each error crosses the link in its EResultat, with a message of the
// service's own: the console shows the text it computes from the fields;
// the content is the inherited part, then the own fields in order.
TEST_F(ErreursSvcMaj, TexteCalculeParLaConsole) {
  // The inherited part: an integer at 0, then the message given by Erreur.
  const QByteArray herite = Entier(0) + Chaine(u"message du service"_qs);
  // The own bytes follow the order of the fields, not that of the sentence: for "place", 120 is
  // written before "D:", although the text names the drive first. The signature error has no field
  // and adds nothing.
  const struct {
    const char* nom;
    IPtr<TErreur> erreur;
    QString texte;
    QByteArray propres;
  } cas[] = {
      {"version inexistante", Erreur<TSvcMajErreurVersionInexistante>([](auto& e) { e.FVersion = u"2024.1.4"_qs; }),
       u"La version 2024.1.4 n'est pas disponible."_qs, Chaine(u"2024.1.4"_qs)},
      {"connexion", Erreur<TSvcMajErreurConnecWinHttp>([](auto& e) { e.FCodeErreur = 12029; }),
       u"Connexion internet impossible. Erreur http 12029."_qs, Entier(12029)},
      {"installation", Erreur<TSvcMajErreurInstallation>([](auto& e) { e.FDetail = u"Orvane.exe (412)"_qs; }),
       u"Au moins un processus en exécution empêche le lancement de l'installation. Orvane.exe (412)"_qs,
       Chaine(u"Orvane.exe (412)"_qs)},
      {"version en cours", Erreur<TSvcMajErreurVersionEnCours>([](auto& e) { e.FVersion = u"2024.2"_qs; }),
       u"La version 2024.2 est déjà en cours de téléchargement."_qs, Chaine(u"2024.2"_qs)},
      {"type MIME", Erreur<TSvcMajErreurTypeMimeNonValide>([](auto& e) {
         e.FTypeMime = u"text/html"_qs;
         // Carried to the console but absent from the text; it is reached through
         // IErreurTypeMimeNonValide.
         e.FContenuReponse = u"<html>portail captif</html>"_qs;
       }),
       u"Le Type Mime n'est pas valide : text/html"_qs,
       Chaine(u"text/html"_qs) + Chaine(u"<html>portail captif</html>"_qs)},
      {"fichier non signé", Erreur<TSvcMajErreurFichierNonSigne>([](auto& e) { e.FCodeErreur = u"0x800B0100"_qs; }),
       u"Le fichier reçu n'est pas correctement signé. Code Erreur : 0x800B0100"_qs, Chaine(u"0x800B0100"_qs)},
      {"place", Erreur<TSvcMajErreurPlaceDisqueInsuffisante>([](auto& e) {
         e.FMegaOctetsRestants = 120;
         e.FLecteur = u"D:"_qs;
       }),
       u"Le téléchargement a été annulé. La place disponible sur le lecteur D: est insuffisante (120 Mo restants)."_qs,
       Entier(120) + Chaine(u"D:"_qs)},
      {"signature", Erreur<TSvcMajErreurSignature>([](auto&) {}),
       u"Le service de mise à jour ne peut pas vérifier les signatures numériques des exécutables qu'il télécharge "
       u"sur ce poste. Veuillez effectuer les mises à jour Windows."_qs,
       QByteArray()},
  };
  for (const auto& c : cas) {
    SCOPED_TRACE(c.nom);
    EXPECT_EQ(c.erreur->GetTexte(), c.texte);
    EXPECT_TRUE(c.erreur->EstErreur());
    EXPECT_EQ(Hex(Contenu(c.erreur.get())), Hex(herite + c.propres));

    const std::unique_ptr<EExceptionSerialisable> lue = Traverser(c.erreur.get());
    const auto* resultat = dynamic_cast<const EResultat*>(lue.get());
    ASSERT_NE(resultat, nullptr);
    // The exception read back shows the computed text, not the message that travelled with the
    // error.
    EXPECT_EQ(lue->Message(), c.texte);
    ASSERT_NE(resultat->Resultat(), nullptr);
    IResultat* relu = resultat->Resultat().get();
    IResultat* ecrit = c.erreur.get();
    // Applied to the objects and not to the pointers, typeid gives their real class; two IResultat
    // pointers would always compare equal.
    EXPECT_EQ(typeid(*relu), typeid(*ecrit));
    EXPECT_EQ(resultat->Resultat()->GetTexte(), c.texte);
    // Written again, the error read back gives the same bytes.
    EXPECT_EQ(Hex(Contenu(dynamic_cast<TResultat*>(resultat->Resultat().get()))), Hex(herite + c.propres));
    // Only the MIME error gives the response's content.
    const IPtr<IErreurTypeMimeNonValide> mime = Interroger<IErreurTypeMimeNonValide>(resultat->Resultat());
    // Built as a std::string so that the characters are compared; two plain literals would compare
    // their addresses.
    EXPECT_EQ(mime != nullptr, c.nom == std::string("type MIME"));
    if (mime) {
      EXPECT_EQ(mime->ContenuReponse(), u"<html>portail captif</html>"_qs);
    }
  }
}

// The connection error and the journal's event show the same words.
TEST_F(ErreursSvcMaj, ConnexionCommeLEvenement) {
  // A positive code, a negative one and zero, so that neither the sign nor a zero gets a wording
  // of its own on one side only.
  for (const int32_t code : {12029, -12, 0}) {
    IPtr<TSvcMajErreurConnecWinHttp> erreur = Creer<TSvcMajErreurConnecWinHttp>();
    erreur->FCodeErreur = code;
    EXPECT_EQ(erreur->GetTexte(), IPtr<IEvenementJournal>(Creer<TEvenementErrConnecWinHttp>(code))->TexteEvenement());
  }
}

// An error cut short on the link raises in the reading, never past it.
TEST_F(ErreursSvcMaj, ContenuTronque) {
  IPtr<IBinaryFormatter> service = Creer<TBinaryFormatter>();
  IPtr<TSvcMajErreurPlaceDisqueInsuffisante> erreur = Creer<TSvcMajErreurPlaceDisqueInsuffisante>();
  erreur->FLecteur = u"D:"_qs;
  EcrireExceptionSerialisable(service.get(), EResultat(erreur));
  QByteArray octets = static_cast<QBuffer*>(service->GetFlux())->data();
  // Without its last three bytes the stream ends before the reading has all it expects.
  octets.chop(3);
  IPtr<IBinaryFormatter> console = Creer<TBinaryFormatter>();
  console->GetFlux()->write(octets);
  console->GetFlux()->seek(0);
  // The failure must be an Exception, which a caller on the console can catch like the others.
  EXPECT_THROW(LireExceptionSerialisable(console.get()), Exception);
}

}  // namespace
}  // namespace orvane
