#include "testing/serveur_essai/services_essai.h"

#include "communication/services/exception_deconnexion_client.h"
#include "communication/interlocuteurs/interlocuteur_service_communication.h"
#include "communication/interlocuteurs/proxy_generique_service_invocable.h"
#include "foundation/base/exceptions.h"
#include "foundation/systeme/progression.h"
#include "serialisation/services_invocables/description_depuis_infos_type.h"
#include "serialisation/services_invocables/serialisateur_tick_count.h"
#include "testing/contrats/ancetre_essai.h"
#include "testing/contrats/objets_essai.h"
#include "testing/descriptions_essai_proxies.h"
#include "testing/serveur_essai/serveur_essai.h"

#include <QRandomGenerator>
#include <QTimer>

#include <numeric>

namespace orvane::test {

namespace {

// IEssaiProxies::Decaler, whose moment and result are tick counts.
constexpr int32_t kDecaler = 12;

IPtr<IInfoServiceInvocable> Description(const TInfosInterface* infos) {
  return IPtr<IInfoServiceInvocable>(Creer<TInfoServiceInvocableAuto>(infos));
}

}  // namespace

// --- TServiceParametresEssai

bool TServiceAttacheServeurEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IServiceServeurEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

TServiceParametresEssai::TServiceParametresEssai(TListeProxiesServicesInvocables* liste)
    : TServiceAttacheServeurEssai(liste) {}

TServiceParametresEssai::~TServiceParametresEssai() = default;

void TServiceParametresEssai::EnregistrerProxies() {
  // Under the link's fixed key, what the caller lends called back under it too.
  const IPtr<IInfoServiceInvocable> d = DescriptionEssaiProxiesServie(0x100);
  // The result and the moment given.
  for (int32_t p : {0, 1})
    d->GetMethode(kDecaler)->GetParametre(p)->SetSerialisateur(
        Creer<TSerialisateurParametreTickCountRel>(TypeGenreConversionTickCountRel::gctTickCountAbsolu, 0));
  IPtr<IProxyServiceInvocable> proxy(Creer<TProxyGeneriqueServiceInvocable>(d.get(), -1, false));
  EnregistrerProxy(proxy.get());
  IPtr<IProxyServiceInvocable> progression(
      Creer<TProxyGeneriqueServiceInvocable>(DescriptionEssaiProgressionServie(0x100).get(), -1, false));
  EnregistrerProxy(progression.get());
}

bool TServiceParametresEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEssaiProxies, IEssaiProgression>(this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

void TServiceParametresEssai::Lire(QString& Texte, TPoint& Point) {
  Texte = u"lu"_qs;
  Point = {3, 4, u"P"_qs};
}

void TServiceParametresEssai::Modifier(int32_t& Valeur, QString& Texte) {
  Valeur += 1;
  Texte += u"+"_qs;
}

TPoint TServiceParametresEssai::Deplacer(const TPoint& Point) {
  return {Point.X + 10, Point.Y + 20, Point.Nom + u"'"_qs};
}

TEntiers TServiceParametresEssai::Longueurs(const TPoints& Points) {
  TEntiers r;
  for (const TPoint& p : Points) r.push_back(static_cast<int32_t>(p.Nom.size()));
  return r;
}

int32_t TServiceParametresEssai::Additionner(std::span<const int32_t> Valeurs) {
  return std::accumulate(Valeurs.begin(), Valeurs.end(), 0);
}

IPtr<IEssaiAncetre> TServiceParametresEssai::Relayer(IEssaiAncetre* Cible) {
  return IPtr<IEssaiAncetre>(TAncetre::De(Cible ? Cible->Version() * 2 : -1));
}

void TServiceParametresEssai::Rappeler(IEssaiRappel* Rappel, int32_t Nombre) {
  if (!Rappel) return;
  const int64_t differe = Serveur() ? Serveur()->Options().scenario.rappelDiffereMillisecondes : -1;
  if (differe < 0) {
    for (int32_t i = 1; i <= Nombre; ++i) Rappel->Etape(i, u"étape"_qs);
    return;
  }
  FRappels.push_back({IPtr<IEssaiRappel>(Rappel), 0, Nombre});
  if (!FMinuterie) {
    FMinuterie = std::make_unique<QTimer>();
    QObject::connect(FMinuterie.get(), &QTimer::timeout, [this] { RappelerDifferes(); });
  }
  FMinuterie->start(static_cast<int>(differe));
}

void TServiceParametresEssai::RappelerDifferes() {
  // One step of each lent object; those done are let go, which ends them.
  for (auto it = FRappels.begin(); it != FRappels.end();) {
    if (it->numero < it->nombre) {
      try {
        it->rappel->Etape(++it->numero, u"étape"_qs);
      } catch (const Exception&) {
        // The console went: nothing to call back any more.
        it->numero = it->nombre;
      }
    }
    it = it->numero >= it->nombre ? FRappels.erase(it) : std::next(it);
  }
  if (FRappels.empty()) FMinuterie->stop();
}

void TServiceParametresEssai::Progresser(IFabriqueProgression* Fabrique, const QString& Titre, int32_t Etapes) {
  if (!Fabrique) return;
  // Only the bounds as values: intermediate ones would be sent depending on
  // the time between them.
  const IPtr<IProgression> p = Fabrique->CreerProgression(OvPOChiffreProgression, Titre);
  p->SetValeurMax(Etapes);
  p->Afficher();
  for (int32_t i = 1; i <= Etapes; ++i) p->SetTexteInfo(u"étape %1"_qs.arg(i));
  p->SetValeur(Etapes);
  p->Masquer();
}

void TServiceParametresEssai::Echouer(const QString& Texte) { throw Exception(Texte); }

// --- TServiceExceptionsEssai

void TServiceExceptionsEssai::EnregistrerProxies() {
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(Description(InfosInterfaceDe<IExceptionsEssai>()).get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceExceptionsEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExceptionsEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

void TServiceExceptionsEssai::LeverSerialisable(const QString& Texte, int32_t Code) { throw EErreurEssai(Texte, Code); }

void TServiceExceptionsEssai::LeverDeconnexion(const QString& Texte, TypeModeDeconnexionApplicatif Mode) {
  throw EExceptionDeconnexionClient(Texte, Mode);
}

void TServiceExceptionsEssai::LeverSimple(const QString& Texte) { throw Exception(Texte); }

// --- TServiceSecretEssai

void TServiceSecretEssai::EnregistrerProxies() {
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(Description(InfosInterfaceDe<IEssaiSecret>()).get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceSecretEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEssaiSecret>(this, iid, objet) || TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

QString TServiceSecretEssai::Ouvrir() {
  const IPtr<IInterlocuteur> image = Serveur() ? Serveur()->ImageAppelant() : IPtr<IInterlocuteur>();
  if (!image) throw Exception(SCanalAChiffrerNonIdentifie);
  // 32 random bytes from the system's generator, as hexadecimal text.
  QByteArray octets(32, '\0');
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(octets.data()), octets.size() / 4);
  const QString secret = QString::fromLatin1(octets.toHex());
  DefinirSecretCanalObligatoire(image.get(), secret.toUtf8());
  return secret;
}

// --- TServiceAvisEssai

void TServiceAvisEssai::EnregistrerProxies() {
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(Description(InfosInterfaceDe<IAvisEssai>()).get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceAvisEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IAvisEssai>(this, iid, objet) || TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

void TServiceAvisEssai::Envoyer() {
  if (Serveur() && Serveur()->Interlocuteur())
    Serveur()->EnvoyerAvis(Serveur()->Interlocuteur()->GetIdInterlocuteurAppelant());
}

}  // namespace orvane::test
