/*
 * Implements the services a test server offers to exercise remote calls: parameters in every
 * direction, callbacks, progress display, exceptions, a channel secret and notices. Services
 * register generic proxies built from interface descriptions, then answer with small predictable
 * results that a caller can check. Those that need the server reach it through Serveur(), which
 * may be null, and each use tests for that. Callbacks run either inside the call or later on a
 * timer, in which case FRappels keeps the lent objects alive between ticks.
 */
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
  // End of the lookup for attached services: derived classes try their own interfaces first, then
  // come here for IServiceServeurEssai and the common base.
  return RepondreInterfaces<IServiceServeurEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

TServiceParametresEssai::TServiceParametresEssai(TListeProxiesServicesInvocables* liste)
    : TServiceAttacheServeurEssai(liste) {}

// Defaulted here, where QTimer is a complete type, which destroying FMinuterie requires.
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
  // The temporary description lives until the end of this statement, long enough for the proxy's
  // construction. This second proxy makes IEssaiProgression reachable alongside IEssaiProxies on
  // the same object.
  IPtr<IProxyServiceInvocable> progression(
      Creer<TProxyGeneriqueServiceInvocable>(DescriptionEssaiProgressionServie(0x100).get(), -1, false));
  EnregistrerProxy(progression.get());
}

bool TServiceParametresEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IEssaiProxies, IEssaiProgression>(this, iid, objet) ||
         TServiceAttacheServeurEssai::GetInterface(iid, objet);
}

// Both parameters are pure outputs: whatever the caller had in them is overwritten.
void TServiceParametresEssai::Lire(QString& texte, TPoint& point) {
  texte = u"lu"_qs;
  point = {3, 4, u"P"_qs};
}

// Each result depends on the value received, so it proves that parameters travel both ways: 4 and
// "a" come back as 5 and "a+".
void TServiceParametresEssai::Modifier(int32_t& valeur, QString& texte) {
  valeur += 1;
  texte += u"+"_qs;
}

// The offsets differ so that swapped coordinates would show: (1, 2, "A") becomes (11, 22, "A'").
TPoint TServiceParametresEssai::Deplacer(const TPoint& point) {
  return {point.X + 10, point.Y + 20, point.Nom + u"'"_qs};
}

TEntiers TServiceParametresEssai::Longueurs(const TPoints& points) {
  TEntiers r;
  // size() counts UTF-16 units, not visible characters, so a character outside the basic plane
  // counts for two. The names "ab" and "" give 2 and 0.
  for (const TPoint& p : points) r.push_back(static_cast<int32_t>(p.Nom.size()));
  return r;
}

int32_t TServiceParametresEssai::Additionner(std::span<const int32_t> valeurs) {
  // An empty span gives 0. The sum is held in an int, so the total must fit in one.
  return std::accumulate(valeurs.begin(), valeurs.end(), 0);
}

IPtr<IEssaiAncetre> TServiceParametresEssai::Relayer(IEssaiAncetre* cible) {
  // A null target is a valid input and yields -1; otherwise the target is called back during the
  // call, and version 3 yields 6.
  return IPtr<IEssaiAncetre>(TAncetre::De(cible ? cible->Version() * 2 : -1));
}

void TServiceParametresEssai::Rappeler(IEssaiRappel* rappel, int32_t nombre) {
  if (!rappel) return;
  // A service not attached to a server behaves as if no delay were set: a negative value means
  // calling back at once.
  const int64_t differe = Serveur() ? Serveur()->Options().scenario.rappelDiffereMillisecondes : -1;
  if (differe < 0) {
    // These steps all reach the caller before Rappeler returns, numbered from 1; a count of zero
    // or less sends none.
    for (int32_t i = 1; i <= nombre; ++i) rappel->Etape(i, u"étape"_qs);
    return;
  }
  // The IPtr holds the lent object after the call has returned, until RappelerDifferes erases the
  // entry.
  FRappels.push_back({IPtr<IEssaiRappel>(rappel), 0, nombre});
  // One timer serves all pending entries and is created on first need. The service owns it, so the
  // callback capturing this cannot fire after the service is destroyed.
  if (!FMinuterie) {
    FMinuterie = std::make_unique<QTimer>();
    QObject::connect(FMinuterie.get(), &QTimer::timeout, [this] { RappelerDifferes(); });
  }
  // Starting a running timer restarts it, so a new request also pushes back the next step of those
  // already waiting.
  FMinuterie->start(static_cast<int>(differe));
}

// With nombre at 2, the first tick sends step 1 and keeps the entry; the second sends step 2 and
// erases it in the same pass. An entry asking for no step is erased on the first tick without a
// call.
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
    // erase returns the following entry, so the loop has no increment of its own.
    it = it->numero >= it->nombre ? FRappels.erase(it) : std::next(it);
  }
  // The timer repeats until stopped here; it is kept for the next call to Rappeler.
  if (FRappels.empty()) FMinuterie->stop();
}

void TServiceParametresEssai::Progresser(IFabriqueProgression* fabrique, const QString& titre, int32_t etapes) {
  if (!fabrique) return;
  // Only the bounds as values: intermediate ones would be sent depending on
  // the time between them.
  const IPtr<IProgression> p = fabrique->CreerProgression(OvPOChiffreProgression, titre);
  // The maximum is set before the display appears and before the final value is given. For 3 steps
  // the caller sees three texts, then the value 3.
  p->SetValeurMax(etapes);
  p->Afficher();
  for (int32_t i = 1; i <= etapes; ++i) p->SetTexteInfo(u"étape %1"_qs.arg(i));
  p->SetValeur(etapes);
  p->Masquer();
}

void TServiceParametresEssai::Echouer(const QString& texte) { throw Exception(texte); }

// --- TServiceExceptionsEssai

void TServiceExceptionsEssai::EnregistrerProxies() {
  IPtr<IProxyServiceInvocable> proxy(
      Creer<TProxyGeneriqueServiceInvocable>(Description(InfosInterfaceDe<IExceptionsEssai>()).get(), -1, false));
  EnregistrerProxy(proxy.get());
}

bool TServiceExceptionsEssai::GetInterface(const TGUID& iid, void** objet) {
  return RepondreInterfaces<IExceptionsEssai>(this, iid, objet) || TServiceInvocable::GetInterface(iid, objet);
}

// Carries a code as well as a text, unlike LeverSimple, so a caller can check that both fields
// come through.
void TServiceExceptionsEssai::LeverSerialisable(const QString& texte, int32_t code) { throw EErreurEssai(texte, code); }

// The mode travels within the exception, next to the text.
void TServiceExceptionsEssai::LeverDeconnexion(const QString& texte, TypeModeDeconnexionApplicatif mode) {
  throw EExceptionDeconnexionClient(texte, mode);
}

void TServiceExceptionsEssai::LeverSimple(const QString& texte) { throw Exception(texte); }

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
  // The secret belongs to one caller's channel, so without an identified caller there is nothing
  // to attach it to and the call fails before drawing one.
  if (!image) throw Exception(SCanalAChiffrerNonIdentifie);
  // 32 random bytes from the system's generator, as hexadecimal text.
  QByteArray octets(32, '\0');
  // fillRange counts 32-bit words, not bytes: 32 / 4 = 8 words fill the array exactly.
  QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(octets.data()), octets.size() / 4);
  const QString secret = QString::fromLatin1(octets.toHex());
  // The channel is given the UTF-8 bytes of the 64-character hexadecimal text, not the 32 raw
  // bytes, so the caller must use the returned text as it stands.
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
  // The notice is addressed to the caller of the current call. With no server or no interlocutor,
  // nothing is sent and no error is raised.
  if (Serveur() && Serveur()->Interlocuteur())
    Serveur()->EnvoyerAvis(Serveur()->Interlocuteur()->GetIdInterlocuteurAppelant());
}

}  // namespace orvane::test
