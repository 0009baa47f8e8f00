#!/usr/bin/env perl
# The functions a C++ file defines outside itself: a definition at file
# scope (or inside extern "C" or a named namespace) that is neither static
# nor inside an anonymous namespace, one name a line. A definition may span
# lines; comments, strings and preprocessor lines are left out first.
#
#   definitions.pl [--winapi] FILE    (--winapi: only the WINAPI ones)
use strict;
use warnings;

my $winapi_only = @ARGV && $ARGV[0] eq '--winapi' ? shift @ARGV : '';
local $/;
my $text = <>;
$text =~ s{/\*.*?\*/}{ }gs;
$text =~ s{//[^\n]*}{}g;
$text =~ s{"(?:\\.|[^"\\\n])*"}{""}g;
$text =~ s{'(?:\\.|[^'\\\n])*'}{''}g;
$text =~ s{^\s*#[^\n]*}{}mg;

my @blocks;    # open braces: anon (namespace {), open (extern "C", named namespace) or body
my $head = '';
for my $piece (split /([{};])/, $text) {
    if ($piece eq '{') {
        my $kind = 'body';
        if ($head =~ /\bnamespace\s*$/) {
            $kind = 'anon';
        } elsif ($head =~ /\bnamespace\s+[A-Za-z_]\w*\s*$/ || $head =~ /\bextern\s*""\s*$/) {
            $kind = 'open';
        } elsif (!grep { $_ eq 'body' } @blocks) {
            my $local = (grep { $_ eq 'anon' } @blocks) || $head =~ /\bstatic\b/;
            if ($head =~ /([A-Za-z_][\w:]*)\s*\((?:[^()]|\([^()]*\))*\)\s*(?:const\s*)?(?:noexcept\s*)?$/s) {
                my $name = $1;
                my $wanted = !$winapi_only || $head =~ /\bWINAPI\b/;
                print "$name\n" if $wanted && !$local && $name !~ /^(?:if|for|while|switch|catch)$/;
            }
        }
        push @blocks, $kind;
        $head = '';
    } elsif ($piece eq '}') {
        pop @blocks;
        $head = '';
    } elsif ($piece eq ';') {
        $head = '';
    } else {
        $head .= $piece;
    }
}
