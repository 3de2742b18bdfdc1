// A SAML 2 delegation object holding 50 parameter objects of 200 claims
// each, written by the binary formatter and read back through the
// catalogue, paired with the same formatter writing and reading the same
// strings raw (the claims, names and addresses, with the counts): the ratio
// is what the objects, their class names, the enumerations and sets by
// name and the checks of the counts cost.
#include "bench/paire.h"
#include "delegation/delegation_authentification_as.h"
#include "serialisation/formatters/formateur_binaire.h"
#include "serialisation/metadata/formats_serialisation.h"

#include <QBuffer>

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

// The strings of the delegation, in the order the objects hold them.
QStringList Chaines(IDelegationAuthentificationAS* d) {
  QStringList chaines;
  for (const IPtr<IParametresASDelegation>& p : d->GetParametres()) {
    const IPtr<IParametresASDelegationSaml> s = As<IParametresASDelegationSaml>(p);
    chaines << s->GetNom() << s->GetUrlDeService() << s->GetUrlMetadataServeur();
    for (const TypeClaim& c : s->GetClaims()) chaines << c.Uri << c.Description;
  }
  return chaines;
}

void AllerRetour(benchmark::State& etat) {
  DeclarerClassesDelegationAS();
  const IPtr<IDelegationAuthentificationAS> delegation = Delegation();
  const QStringList chaines = Chaines(delegation.get());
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
        const IPtr<IBinaryFormatter> f(Creer<TBinaryFormatter>(&tampon));
        f->EcrireInteger(static_cast<int32_t>(chaines.size()));
        for (const QString& c : chaines) f->EcrireChaine(c);
        tampon.seek(0);
        QStringList lues;
        const int32_t nombre = f->LireInteger();
        lues.reserve(nombre);
        for (int32_t i = 0; i < nombre; ++i) lues.append(f->LireChaine());
        benchmark::DoNotOptimize(lues.data());
      });
}
BENCHMARK(AllerRetour)->Unit(benchmark::kMillisecond);

}  // namespace
