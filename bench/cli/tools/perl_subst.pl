#!/usr/bin/perl
# perl_subst.pl TABLE OUT IN  or  perl_subst.pl TABLE -d OUTDIR IN...
# One substitution over the whole text, the replacement looked up in a hash.
use strict;
use warnings;

my $table = shift @ARGV;
open(my $t, '<:raw', $table) or die "$table: $!";
my $bytes = do { local $/; <$t> };
$bytes =~ s/\0.*//s;
my @lines = split /\r\n|\r|\n/, $bytes, -1;
pop @lines if @lines && $lines[-1] eq '';
my %h;
for my $k (0 .. $#lines) {
    my $next = $k < $#lines ? $lines[$k + 1] : '';
    $h{$lines[$k]} = "&#x$next;" if length($lines[$k]) == 1 && !exists $h{$lines[$k]} && length($next) >= 2;
}
my $class = join '', map { sprintf '\\x%02X', ord } keys %h;
my $re = qr/([$class])/;

my @jobs;
if ($ARGV[0] eq '-d') {
    my (undef, $dir, @in) = @ARGV;
    @jobs = map { my $n = $_; $n =~ s{.*/}{}; [$_, "$dir/$n"] } @in;
} else {
    @jobs = ([$ARGV[1], $ARGV[0]]);
}
for my $job (@jobs) {
    my ($in, $out) = @$job;
    open(my $f, '<:raw', $in) or die "$in: $!";
    my $text = do { local $/; <$f> };
    $text =~ s/$re/$h{$1}/g;
    open(my $o, '>:raw', $out) or die "$out: $!";
    print $o $text;
    close $o;
}
