// A SAML 2 delegation object holding 50 parameter objects of 200 claims
// each, written by the binary formatter and read back through the
// catalogue, paired with a QDataStream writing and reading the same
// structure from plain records (every field of the delegation and of its
// parameter sets, the sets as bit arrays, the claims as pairs of strings,
// the lists with their counts): the ratio is what the objects, their class
// names, the enumerations and sets by name and the checks of the counts
// cost over Qt's own serialisation of the same data.
#include "bench/paire.h"
#include "delegation/delegation_authentification_as.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <QBitArray>
#include <QBuffer>
#include <QDataStream>
#include <QUuid>

#include <benchmark/benchmark.h>

namespace {

using namespace orvane;

constexpr int kParametres = 50;
constexpr int kClaims = 200;

IPtr<IDelegationAuthentificationAS> Delegation() {
  TDelegationSamlAS* d = Creer<TDelegationSamlAS>(true);
  IPtr<IDelegationAuthentificationAS> resultat(static_cast<IDelegationSamlAS*>(d));
  d->Protocole = TypeDelegationAuthentification::daSAML;
  d->UrlDeService = u"https://serveur.exemple.fr/edt"_qs;
  for (int p = 0; p < kParametres; ++p) {
    TParametresASDelegationSaml* s = Creer<TParametresASDelegationSaml>(true, d->UrlDeService);
    d->Parametres.append(IPtr<IParametresASDelegation>(static_cast<IParametresASDelegationSaml*>(s)));
    s->Nom = u"Fournisseur "_qs + QString::number(p);
    s->UrlMetadataServeur = u"https://idp"_qs + QString::number(p) + u".exemple.fr/metadata.xml"_qs;
    for (int c = 0; c < kClaims; ++c)
      s->Claims.append(TypeClaim{u"urn:oid:1.3.6.1.4.1.5923.1.1.1."_qs + QString::number(c),
                                 u"attribut numéro "_qs + QString::number(c)});
  }
  return resultat;
}

// The same data in plain records, as a hand-written reader would keep it.
struct TypeParametresBrut {
  QUuid Id;
  QString Nom;
  bool Actif = false;
  quint32 ModesDeLogin = 0;
  QBitArray Espaces;
  bool IndicateurServeur = false;
  bool LoginDirect = false;
  bool DirectToutLeTemps = false;
  bool DirectPasDeReponse = false;
  QString UrlDeService;
  QString UrlLogin;
  QString UrlMetadataServeur;
  QString IdentifiantUnique;
  qint32 Statut = 0;
  QList<std::pair<QString, QString>> Claims;
};

struct TypeDelegationBrut {
  qint32 Protocole = 0;
  quint32 ModesDeLogin = 0;
  QBitArray Espaces;
  bool PlusieursParametresPossibles = false;
  QString UrlDeService;
  QList<TypeParametresBrut> Parametres;
};

QDataStream& operator<<(QDataStream& flux, const TypeParametresBrut& p) {
  flux << p.Id << p.Nom << p.Actif << p.ModesDeLogin << p.Espaces << p.IndicateurServeur << p.LoginDirect
       << p.DirectToutLeTemps << p.DirectPasDeReponse << p.UrlDeService << p.UrlLogin << p.UrlMetadataServeur
       << p.IdentifiantUnique << p.Statut << p.Claims;
  return flux;
}

QDataStream& operator>>(QDataStream& flux, TypeParametresBrut& p) {
  flux >> p.Id >> p.Nom >> p.Actif >> p.ModesDeLogin >> p.Espaces >> p.IndicateurServeur >> p.LoginDirect >>
      p.DirectToutLeTemps >> p.DirectPasDeReponse >> p.UrlDeService >> p.UrlLogin >> p.UrlMetadataServeur >>
      p.IdentifiantUnique >> p.Statut >> p.Claims;
  return flux;
}

QDataStream& operator<<(QDataStream& flux, const TypeDelegationBrut& d) {
  flux << d.Protocole << d.ModesDeLogin << d.Espaces << d.PlusieursParametresPossibles << d.UrlDeService
       << d.Parametres;
  return flux;
}

QDataStream& operator>>(QDataStream& flux, TypeDelegationBrut& d) {
  flux >> d.Protocole >> d.ModesDeLogin >> d.Espaces >> d.PlusieursParametresPossibles >> d.UrlDeService >>
      d.Parametres;
  return flux;
}

// The delegation's data copied into the plain records.
TypeDelegationBrut Brut(IDelegationAuthentificationAS* d) {
  TypeDelegationBrut brut;
  brut.Protocole = static_cast<qint32>(d->GetProtocole());
  brut.Espaces = QBitArray(256);
  brut.PlusieursParametresPossibles = d->PlusieursParametresPossibles();
  brut.UrlDeService = As<IDelegationSamlAS>(IPtr<IDelegationAuthentificationAS>(d))->GetUrlDeService();
  for (const IPtr<IParametresASDelegation>& p : d->GetParametres()) {
    const IPtr<IParametresASDelegationSaml> s = As<IParametresASDelegationSaml>(p);
    TypeParametresBrut& b = brut.Parametres.emplace_back();
    b.Id = QUuid::createUuid();
    b.Nom = s->GetNom();
    b.Actif = s->GetActif();
    b.Espaces = QBitArray(256);
    b.UrlDeService = s->GetUrlDeService();
    b.UrlLogin = s->GetUrlLogin();
    b.UrlMetadataServeur = s->GetUrlMetadataServeur();
    b.IdentifiantUnique = s->GetIdentifiantUnique();
    b.Statut = static_cast<qint32>(s->GetStatutContactServeur());
    for (const TypeClaim& c : s->GetClaims()) b.Claims.append({c.Uri, c.Description});
  }
  return brut;
}

void AllerRetour(benchmark::State& etat) {
  DeclarerClassesDelegationAS();
  const IPtr<IDelegationAuthentificationAS> delegation = Delegation();
  const TypeDelegationBrut brut = Brut(delegation.get());
  bench::MesurerPaire(
      etat,
      [&] {
        QBuffer tampon;
        tampon.open(QIODevice::ReadWrite);
        const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
        f->EcrireObjet(delegation.get(), TFSTout::Classe());
        tampon.seek(0);
        const IPtr<IDelegationAuthentificationAS> lu =
            Interroger<IDelegationAuthentificationAS>(f->LireObjet(TFSTout::Classe()));
        if (!lu || lu->GetParametres().size() != kParametres) etat.SkipWithError("lecture incorrecte");
      },
      [&] {
        QBuffer tampon;
        tampon.open(QIODevice::ReadWrite);
        QDataStream flux(&tampon);
        flux << brut;
        tampon.seek(0);
        TypeDelegationBrut lu;
        flux >> lu;
        if (flux.status() != QDataStream::Ok || lu.Parametres.size() != kParametres)
          etat.SkipWithError("lecture incorrecte");
      });
}
BENCHMARK(AllerRetour)->Unit(benchmark::kMillisecond);

}  // namespace
