#include "testing/serveur_essai/sonde_serveur_essai.h"

#include "communication/abonne_sequenceur_communication.h"
#include "communication/connecteur_service_communication.h"
#include "communication/exception_deconnexion_client.h"
#include "communication/gestion_attente_max_interlocuteur.h"
#include "communication/interlocuteur_service_communication.h"
#include "communication/invocateurs_interlocuteur.h"
#include "communication/messages_interlocuteur.h"
#include "communication/point_dattache_client_socket.h"
#include "communication/service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/values/instants.h"
#include "platform/sockets.h"
#include "platform/tubes_nommes.h"
#include "serialisation/metadata/exceptions_serialisables.h"
#include "serialisation/metadata/formats_serialisation.h"
#include "serialisation/metadata/objet_serialisable.h"
#include "testing/point_dattache_essai.h"
#include "testing/serveur_essai/echo_essai_contrat.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

namespace orvane::test {

namespace {

// Reached when the predicate holds or once the delay has passed.
class TConditionSonde : public TObjetInterfacable, public IConditionFinDAttente {
 public:
  TConditionSonde(std::function<bool()> predicat, int64_t delai)
      : TObjetInterfacable(true), FPredicat(std::move(predicat)), FEcheance(CompteurCourant() + delai) {}
  bool EstAtteinte(bool arretDemande, bool) override {
    return arretDemande || FPredicat() || CompteurCourant() > FEcheance;
  }

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IConditionFinDAttente>(this, iid, objet) || TObjetInterfacable::GetInterface(iid, objet);
  }

 private:
  std::function<bool()> FPredicat;
  TypeInstantCompteur FEcheance;
};

// Keeps the first error of the connection and whether its channel closed.
class TAbonneSonde : public TObjetInterfacable, public IAbonneServiceCommunication {
 public:
  TAbonneSonde() : TObjetInterfacable(true) {}
  QString erreur;
  bool ferme = false;

  void TraiterFinInitialisation() override {}
  void TraiterOuvertureCanal(TCanal, const QString&) override {}
  void TraiterFermetureCanal(TCanal) override { ferme = true; }
  void TraiterReceptionDonnees(TCanal, QByteArray&) override {}
  void TraiterEnvoiDonnees(TCanal, int32_t) override {}
  void TraiterDiffusionParametre(TCanal, IInterface*) override {}
  void TraiterTrace(const QString&) override {}
  void TraiterErreur(TCanal, const QString& texte) override {
    if (erreur.isEmpty()) erreur = texte;
  }
  void TraiterArret(int32_t) override {}

 protected:
  bool GetInterface(const TGUID& iid, void** objet) override {
    return RepondreInterfaces<IAbonneServiceCommunication, IAbonneSequenceurCommunication>(this, iid, objet) ||
           TObjetInterfacable::GetInterface(iid, objet);
  }
};

// The client end point on the target; none, with the reason, when a socket
// path cannot be reached.
IPtr<IPointDAttacheCanauxCommunication> PointClient(const QString& cible, int32_t delai, QString& erreur) {
  if (cible.startsWith(u"127.0.0.1:"_qs)) {
    plateforme::AdresseSocket adresse;
    if (!plateforme::TexteEnAdresseSocket(cible.toStdString(), plateforme::kFamilleIPv4, adresse)) {
      erreur = u"Adresse incorrecte : « %1 »."_qs.arg(cible);
      return nullptr;
    }
    return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheClientSocket>(adresse, delai));
  }
  const int s = plateforme::ConnecterTube(QFile::encodeName(cible), false);
  if (s < 0) {
    erreur = u"Connexion impossible à « %1 » : %2"_qs.arg(cible, QString::fromLocal8Bit(std::strerror(errno)));
    return nullptr;
  }
  return IPtr<IPointDAttacheCanauxCommunication>(Creer<TPointDAttacheEssai>(std::vector<int>{s}));
}

}  // namespace

void DeclarerMetaInfosServeurEssai() {
  DeclarerMetaInfosObjetsSerialisables();
  DeclarerMetaInfosFormats();
  DeclarerMetaInfosExceptionsSerialisables();
  DeclarerMetaInfosProxiesServicesInvocables();
  DeclarerMetaInfosInterlocuteur();
  DeclarerMetaInfosDeconnexionClient();
}

bool SonderServeurEssai(const QString& cible, IAttente* attente, QString& compteRendu, int32_t delai) {
  QString erreur;
  const IPtr<IPointDAttacheCanauxCommunication> point = PointClient(cible, delai, erreur);
  if (!point) {
    compteRendu = erreur;
    return false;
  }
  const IPtr<IGestionAttenteMaxInterlocuteur> limite(Creer<TTimeoutInterlocuteur>(delai));
  const IPtr<IFabriqueInvocateursInterlocuteurs> fabrique(
      Creer<TFabriqueInvocateursInterlocuteurs>(128, attente, limite.get()));
  const IPtr<IConnecteurServiceCommunication> connecteur =
      CreerConnecteurServiceCommunication(point.get(), attente, fabrique.get(), kProtocoleServeursDonnees);
  const IPtr<TAbonneSonde> abonne(Creer<TAbonneSonde>());
  connecteur->GetInvocateurAbonnes()->Abonner(static_cast<IAbonneServiceCommunication*>(abonne.get()), false);
  IPtr<TInterlocuteurServiceCommunication> interlocuteur(
      Creer<TInterlocuteurServiceCommunication>(1024, connecteur.get(), TDocumentDom(), false));
  TListeProxiesServicesInvocables proxies;
  bool reussi = false;
  try {
    interlocuteur->SetConnecteurActif(true);
    const auto connecte = [&] { return !interlocuteur->GetInterlocuteursConnectes().empty(); };
    IPtr<IConditionFinDAttente> condition(
        Creer<TConditionSonde>([&] { return connecte() || abonne->ferme || !abonne->erreur.isEmpty(); }, delai));
    attente->Attendre(condition.get(), 20);
    if (!connecte()) {
      compteRendu = !abonne->erreur.isEmpty() ? u"Connexion impossible à « %1 » : %2"_qs.arg(cible, abonne->erreur)
                    : abonne->ferme       ? u"Le serveur « %1 » a fermé la connexion."_qs.arg(cible)
                                          : u"Le serveur « %1 » ne s'est pas déclaré à temps."_qs.arg(cible);
    } else {
      const TGUID idServeur = interlocuteur->GetInterlocuteursConnectes().front()->GetIdInterlocuteurOrig();
      const IPtr<IInvocateurService> invocateur = fabrique->CreerInvocateur(interlocuteur.get(), idServeur, 0, 0);
      IPtr<IGestionDonneesAnnexes> gestion;
      RecupererProxiesDistants(&proxies, invocateur.get(), nullptr, nullptr, gestion);
      const QString envoye = QString::fromUtf16(kTexteSonde);
      const QString recu = proxies.GetService<IEchoEssai>()->Echo(envoye);
      reussi = recu == envoye;
      compteRendu = reussi ? u"Sonde réussie : %1 services, écho « %2 »."_qs.arg(proxies.TableauProxies(-1).size())
                                 .arg(recu)
                           : u"Écho incorrect : « %1 » au lieu de « %2 »."_qs.arg(recu, envoye);
    }
  } catch (const Exception& e) {
    compteRendu = u"Sonde en échec : "_qs + e.Message();
  }
  proxies.Vider();
  interlocuteur->SetConnecte(false);
  connecteur->GetInvocateurAbonnes()->Desabonner(static_cast<IAbonneServiceCommunication*>(abonne.get()));
  return reussi;
}

}  // namespace orvane::test
