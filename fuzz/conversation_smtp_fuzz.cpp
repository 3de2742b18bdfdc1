// An SMTP server that answers anything: the bytes are its replies, cut into
// lines and given to the steps of a whole conversation (greeting, EHLO,
// authentication, two mails, QUIT) as the client gives them, the commands
// handed out in between; a failure cancels the steps as the client does,
// and the conversation ends with the connection lost. Whatever the replies,
// each mail is reported exactly once, and no credential is ever traced.
#include "foundation/base/exceptions.h"
#include "foundation/base/objet_interfacable.h"
#include "mail/smtp/lecteur_lignes_smtp.h"
#include "mail/smtp/taches_client_smtp.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace {

using namespace orvane;

class TRappelFuzz : public TObjetInterfacable, public ICallBackClientSmtp {
 public:
  TRappelFuzz() : TObjetInterfacable(true) {}
  TypeCourriersSmtp FournirCourriers() override { return std::exchange(lot, {}); }
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(const QString&) override {}
  void TraiterEchecCourrierEnvoye(const QString&, const TypeCourrierSmtp& c) override { ++rapports[c.Identifiant]; }
  void TraiterSuccesCourrierEnvoye(const TypeCourrierSmtp& c) override { ++rapports[c.Identifiant]; }

  TypeCourriersSmtp lot;
  std::map<QString, int> rapports;

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<ICallBackClientSmtp>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }
};

TypeCourrierSmtp Courrier(const QString& id) {
  TypeDestinatairesEMail d;
  d[0].push_back(TypeNomEtAdresseEMail{QString(), u"eleve@x.fr"_qs});
  d[2].push_back(TypeNomEtAdresseEMail{QString(), u"parent@x.fr"_qs});
  return CreerCourrierSmtp(id, TypeNomEtAdresseEMail{QString(), u"secretariat@lycee.fr"_qs}, d, u"Objet"_qs, false,
                           u"Subject: essai\r\n\r\n.corps\r\n"_qs, QString());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* donnees, size_t taille) {
  if (taille < 1) return 0;
  const IPtr<TRappelFuzz> rappel(Creer<TRappelFuzz>());
  rappel->lot = {Courrier(u"1"_qs), Courrier(u"2"_qs)};
  TEtatConversationSmtp etat;
  bool credentielTracee = false;
  etat.tracer = [&](const QString& t) { credentielTracee = credentielTracee || t.contains(u"czNjcmV0"_qs); };
  etat.callback = rappel.get();
  etat.chiffre = (donnees[0] & 1) != 0;
  etat.config.AvecAuthentification = true;
  etat.config.Identifiant = TypeLoginChiffre::Create(u"jean"_qs);
  etat.config.MotDePasse = TypeMotDePasseChiffre::Create(u"s3cret"_qs);
  etat.methodesAcceptees = MethodesAuthAcceptees(etat.config, false);
  TListeTachesClientSmtp liste(etat, false);
  liste.Ajouter(std::make_unique<TTacheAnnonceServeur>(etat));
  liste.Ajouter(std::make_unique<TTacheEhlo>(etat, u"poste"_qs, false));
  liste.Ajouter(std::make_unique<TTacheAuth>(etat));
  liste.Ajouter(std::make_unique<TTacheEnvoiCourriers>(etat));
  liste.Ajouter(std::make_unique<TTacheQuit>(etat));

  // What the client does with a failure: cancel, taken up again while a
  // step that prepares its commands raises.
  const auto annuler = [&](bool deconnexion) {
    for (int essai = 0; essai < 8; ++essai) {
      try {
        liste.Annuler(deconnexion);
        return;
      } catch (const Exception&) {
      }
    }
  };
  const auto envoyer = [&] {
    try {
      static_cast<void>(liste.GetMessageAEnvoyer());
    } catch (const Exception&) {
      annuler(true);
    }
  };
  TLecteurLignesSmtp lecteur;
  envoyer();
  const size_t paquet = donnees[0] % 32 + 1;
  try {
    for (size_t debut = 1; debut < taille; debut += paquet) {
      lecteur.Ajouter(QByteArray(reinterpret_cast<const char*>(donnees + debut),
                                 static_cast<qsizetype>(std::min(paquet, taille - debut))));
      lecteur.SetUtf8(etat.capacites.smtpUtf8);
      while (const std::optional<QString> ligne = lecteur.LigneSuivante()) {
        try {
          if (!liste.GetTerminee()) liste.TraiterMessage(*ligne);
        } catch (const Exception&) {
          annuler(false);
        }
        lecteur.SetUtf8(etat.capacites.smtpUtf8);
      }
      envoyer();
    }
  } catch (const Exception&) {
    // A line past the bound ends the conversation.
  }
  annuler(true);
  for (const char16_t* id : {u"1", u"2"})
    if (rappel->rapports[QString::fromUtf16(id)] != 1) __builtin_trap();
  if (credentielTracee) __builtin_trap();
  return 0;
}
